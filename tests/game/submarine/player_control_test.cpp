/*
 * Steers a submarine in a loaded dive scene by setting the stick, stepping the world and reading
 * back the body, the fuel barrels and the fittings. A step takes the fuel total and speed first,
 * then burns fuel and sets forces, and the world moves last, so CurrentFuel and CurrentSpeed lag
 * one step behind the barrels and the body. Tests that compare speeds therefore save the velocity
 * before stepping. Expected values rest on a fixed step of 0.02 seconds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "game/submarine/buoyancy.h"
#include "submarine/submarine_fixture.h"

using game::ManagerGame;
using game::TetrisInventory;

namespace {

class PlayerControlTest : public SubmarineTest {
 protected:
  // Built anew on each call in slot order. A spent barrel leaves the slot, so the size shrinks and
  // later barrels move up an index.
  std::vector<float> Fillings() const {
    std::vector<float> out;
    for (game::TetrisItemSlot* item : TetrisInventory::SlotFuel->Items()) out.push_back(item->Filling);
    return out;
  }
  eng::Transform* Part(const char* name) const { return Sub()->transform()->Find(name); }
  eng::ParticleSystem* Stream() const { return Part("Stream")->GetComponent<eng::ParticleSystem>(); }
  eng::AudioSource* Sound() const { return Sub()->GetComponent<eng::AudioSource>(); }
  bool Mirrored() const { return Part("Hull")->GetComponent<eng::SpriteRenderer>()->flipX; }
};

TEST_F(PlayerControlTest, BuoyancySetsTheGravityScaleOfEachStep) {
  struct Case {
    float y;
    float angle;
  };
  const Case cases[] = {{-5, 0}, {0.2f, 0}, {0.3f, 20}, {0, -30}, {3, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    LoadDive(Inventory({}), scene_json::Json::object(), R"({"mass": 1.5})"_json, c.y);
    Sub()->transform()->SetAngle(c.angle);
    eng::Vec2 size{3, 1};
    float qz = Sub()->transform()->rotation().z;
    // Worked out before the step, because the step moves the hull and the comparison is exact. The
    // mass must match the 1.5 given to the body above.
    auto expected = game::ArhimedBuoyancy(size, qz, Sub()->transform()->position().y, 1.5f, 0.02);
    Step();
    EXPECT_EQ(Body()->gravityScale, expected.gravityScale);
  }
  // Out of the water the fixed half gravity; deep down what the weight leaves.
  LoadDive(Inventory({}), scene_json::Json::object(), R"({"mass": 1})"_json, 3);
  // No Step call follows LoadDive here, so loading has already run the buoyancy at least once.
  EXPECT_EQ(Body()->gravityScale, 0.5f);
  LoadDive(Inventory({}), scene_json::Json::object(), R"({"mass": 1})"_json, -5);
  EXPECT_FLOAT_EQ(Body()->gravityScale, 0.02f * (9.81f - 2 * 1.2840882f));
}

TEST_F(PlayerControlTest, TiltAtTheSurfaceTurnsTheHullTheSameWayEitherSide) {
  // Only the size of qz picks the ends' heights, so either tilt gives the same torque.
  std::vector<float> spins;
  for (float angle : {30.0f, -30.0f}) {
    LoadDive(Inventory({}), scene_json::Json::object(), R"({"mass": 1})"_json, 0);
    // Loading leaves the hull level, where both ends lift alike and give no torque, so the spin
    // read below comes from the one tilted step.
    Sub()->transform()->SetAngle(angle);
    Step();
    spins.push_back(Body()->angularVelocity());
  }
  EXPECT_GT(spins[0], 0.5f);
  EXPECT_FLOAT_EQ(spins[0], spins[1]);
}

TEST_F(PlayerControlTest, ThrustBurnsFuelSharedOverBarrelsUntilOneIsSpent) {
  // Thrust 10 / EffEngine 2 x 0.1 = 0.5 a second: 0.01 a step, shared by the barrels.
  LoadDive(Inventory({100, 0.012f}));
  EXPECT_FLOAT_EQ(Sub()->CurrentFuel, 100.012f);
  Stick()->SetInput({1, 0});
  Step();
  ASSERT_EQ(Fillings().size(), 2u);
  // Two barrels halve the 0.01 of a step: each loses 0.005. Two steps later the small one has gone
  // 0.007, 0.002, spent, and the large one stands at 100 - 3 x 0.005 = 99.985.
  EXPECT_NEAR(Fillings()[0], 99.995f, 1e-4);
  EXPECT_NEAR(Fillings()[1], 0.007f, 1e-5);
  EXPECT_GT(Body()->velocity().x, 0.15f) << "10 N on 1 kg for a step";
  Step(2);
  EXPECT_TRUE(scene().Find("Canvas/Fuel/Barrel1") == nullptr) << "spent, the barrel leaves its grid";
  ASSERT_EQ(Fillings().size(), 1u);
  EXPECT_NEAR(Fillings()[0], 99.985f, 1e-4);
  const float speedBefore = Body()->velocity().Length();
  Step();
  EXPECT_NEAR(Fillings()[0], 99.975f, 1e-4) << "the last barrel burns the whole share";
  EXPECT_NEAR(Sub()->CurrentFuel, 99.985f, 1e-4) << "the total is taken before the step's burn";
  EXPECT_FLOAT_EQ(Sub()->CurrentSpeed, speedBefore) << "measured before the world steps";
}

TEST_F(PlayerControlTest, NoForceAndNoFuelUseAtMaxSpeed) {
  LoadDive(Inventory({50}));
  // 12 is already past the top speed, so the thrust is skipped together with its fuel. The stream
  // follows the stick instead and keeps running.
  Body()->SetVelocity({12, 0});
  Stick()->SetInput({1, 0});
  Step();
  EXPECT_FLOAT_EQ(Fillings()[0], 50);
  EXPECT_FLOAT_EQ(Body()->velocity().x, 12);
  EXPECT_FALSE(Mirrored());
  EXPECT_TRUE(Stream()->isPlaying()) << "the stream still runs";
}

TEST_F(PlayerControlTest, OutOfTheWaterFuelBurnsWithoutThrust) {
  // At a height of 3 neither end touches the water. The fuel is charged all the same, 0.01 from
  // the single barrel, and the hull still turns to face left.
  LoadDive(Inventory({50}), scene_json::Json::object(), R"({"mass": 1})"_json, 3);
  Stick()->SetInput({-1, 0});
  Step();
  EXPECT_NEAR(Fillings()[0], 49.99f, 1e-4);
  EXPECT_FLOAT_EQ(Body()->velocity().x, 0);
  EXPECT_TRUE(Mirrored());
}

TEST_F(PlayerControlTest, ThrustGoesAlongTheNoseAndKeepsTheTilt) {
  LoadDive(Inventory({50}));
  Sub()->transform()->SetAngle(20);
  // This step runs without thrust, so the velocity saved after it is a baseline from the tilted
  // pose. About 5 units down both ends are fully dipped, which leaves no torque to disturb the 20
  // degrees.
  Step();
  const eng::Vec2 before = Body()->velocity();
  Stick()->SetInput({1, 0});
  Step();
  EXPECT_FLOAT_EQ(Sub()->transform()->angle(), 20) << "no turning with the stick level";
  eng::Vec2 gained = Body()->velocity() - before;
  // Gravity took this much off the upward speed during the step. Adding it back leaves the thrust
  // alone: 10 N on 1 kg for 0.02 s is 0.2, split along the nose as 0.188 and 0.068.
  gained.y += 9.81f * Body()->gravityScale * 0.02f;
  EXPECT_NEAR(gained.x, 0.2f * std::cos(20 * eng::Mathf::Deg2Rad), 1e-3);
  EXPECT_NEAR(gained.y, 0.2f * std::sin(20 * eng::Mathf::Deg2Rad), 1e-3);
}

TEST_F(PlayerControlTest, SwimmingMirrorsTheFittingsToTheFacingSide) {
  ManagerGame::SoundGame = true;
  LoadDive(Inventory({50}));
  struct Pose {
    eng::Vec3 position;
    float angle;
  };
  // Poses are local to the hull, so its own drift does not show in them.
  auto pose = [&](const char* name) { return Pose{Part(name)->localPosition(), Part(name)->localAngle()}; };
  auto expect = [&](const char* name, eng::Vec3 position, float angle) {
    Pose p = pose(name);
    EXPECT_EQ(p.position, position) << name;
    EXPECT_FLOAT_EQ(p.angle, angle) << name;
  };

  Stick()->SetInput({0.3f, 0});
  Step();
  EXPECT_FALSE(Mirrored());
  expect("Screw", {-1.4f, 0.1f, 0}, 0);
  expect("Lamp", {1.2f, 0.2f, -0.2f}, 10);
  expect("Stream", {-1.6f, 0.05f, -5}, 90);
  expect("Gun", {1.5f, -0.3f, 0}, 0);
  EXPECT_TRUE(Stream()->isPlaying());
  EXPECT_TRUE(Stream()->loop);
  EXPECT_TRUE(Sound()->isPlaying());

  // Facing left negates each x and keeps y and z. The lamp goes from 10 to 180 - 10 = 170, the
  // stream from 90 to 270 and the gun from 0 to 180. A stick of 0.3 is enough to change side.
  Stick()->SetInput({-0.3f, 0});
  Step();
  EXPECT_TRUE(Mirrored());
  EXPECT_TRUE(Part("Screw")->GetComponent<eng::SpriteRenderer>()->flipX);
  expect("Screw", {1.4f, 0.1f, 0}, 0);
  expect("Lamp", {-1.2f, 0.2f, -0.2f}, 170);
  expect("Stream", {1.6f, 0.05f, -5}, 270);
  expect("Gun", {-1.5f, -0.3f, 0}, 180);
  // A second step on the same side guards the lamp: mirroring 170 again would bring it back to 10.
  Step();
  expect("Lamp", {-1.2f, 0.2f, -0.2f}, 170);  // the lamp turns only when the side changes
  Stick()->SetInput({1, 0});
  Step();
  expect("Lamp", {1.2f, 0.2f, -0.2f}, 10);

  Stick()->SetInput({0, 0});
  Step();
  EXPECT_FALSE(Stream()->isPlaying());
  EXPECT_FALSE(Stream()->loop);
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Sound()->loop);
  EXPECT_FALSE(Mirrored()) << "the last facing stays with the stick centred";
}

TEST_F(PlayerControlTest, EngineSoundWaitsForTheSoundSwitch) {
  LoadDive(Inventory({50}));
  Stick()->SetInput({1, 0});
  Step();
  EXPECT_TRUE(Stream()->isPlaying());
  EXPECT_FALSE(Sound()->isPlaying());
}

TEST_F(PlayerControlTest, WithoutFuelTheEngineStopsAndNothingElseHappens) {
  ManagerGame::SoundGame = true;
  // Less than one step's burn of 0.01. The engine still runs for the first step, because the total
  // was taken while the barrel held fuel.
  LoadDive(Inventory({0.004f}));
  Stick()->SetInput({1, 0});
  Step();
  EXPECT_TRUE(Sound()->isPlaying());
  Step();  // the barrel is spent and goes
  EXPECT_EQ(Sub()->CurrentFuel, 0);
  // With fuel this stick would mirror the hull and turn it, so the checks below would notice a
  // pilot that still acts.
  Stick()->SetInput({-1, 1});
  const eng::Vec2 before = Body()->velocity();
  Step();
  EXPECT_FALSE(Stream()->isPlaying());
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Mirrored());
  EXPECT_EQ(Sub()->transform()->angle(), 0) << "no turning";
  EXPECT_FLOAT_EQ(Body()->velocity().x, before.x) << "no thrust";
}

TEST_F(PlayerControlTest, StickUpTurnsWithoutThrustOrMirroring) {
  LoadDive(Inventory({50}));
  Stick()->SetInput({0, 1});
  Step();
  // Each step closes 2 x 0.02 = 0.04 of the gap to the stick's angle, so the first one covers 3.6
  // of 90 degrees. After 201 steps the gap is 90 x 0.96^201, about 0.02.
  EXPECT_FLOAT_EQ(Sub()->transform()->angle(), 90 * 2 * 0.02f);
  EXPECT_FLOAT_EQ(Fillings()[0], 50) << "turning alone burns nothing";
  EXPECT_FALSE(Stream()->isPlaying());
  EXPECT_FLOAT_EQ(Body()->velocity().x, 0);
  Step(200);
  EXPECT_NEAR(Sub()->transform()->angle(), 90, 0.5f);
}

TEST_F(PlayerControlTest, CrossingToTheLeftSnapsThenEases) {
  LoadDive(Inventory({50}));
  Stick()->SetInput({1, 1});
  // Three steps toward 45 degrees reach 45 x (1 - 0.96^3), about 5.2.
  Step(3);
  EXPECT_GT(Sub()->transform()->angle(), 0);
  EXPECT_LT(Sub()->transform()->angle(), 10);
  Stick()->SetInput({-1, 1});
  Step();
  // DeltaAngle gives a signed difference, so -45 matches even if the angle is reported as 315. On
  // the left, stick up aims at -45 and stick down at 45, hence the next step eases by 0.04 of 90
  // to -41.4.
  EXPECT_NEAR(eng::Mathf::DeltaAngle(0, Sub()->transform()->angle()), -45, 1e-3) << "snapped to the left's angle";
  Stick()->SetInput({-1, -1});
  Step();
  EXPECT_NEAR(eng::Mathf::DeltaAngle(0, Sub()->transform()->angle()), -45 + 90 * 0.04f, 1e-3);
}

TEST_F(PlayerControlTest, CanRotateOffFreezesThePilotOnly) {
  ManagerGame::SoundGame = true;
  LoadDive(Inventory({50}));
  Stick()->SetInput({1, 0});
  Step();
  Sub()->CanRotate = false;
  Stick()->SetInput({-1, 1});
  Step();
  EXPECT_FALSE(Stream()->isPlaying());
  EXPECT_FALSE(Sound()->isPlaying());
  EXPECT_FALSE(Mirrored());
  EXPECT_EQ(Sub()->transform()->angle(), 0);
  // The barrel is set by hand; reading exactly 30 after the step shows that the total is refreshed
  // though the pilot is frozen.
  TetrisInventory::SlotFuel->FirstItem()->Filling = 30;
  const float speedBefore = Body()->velocity().Length();
  Step();
  EXPECT_FLOAT_EQ(Sub()->CurrentFuel, 30) << "the fuel total still updates";
  EXPECT_FLOAT_EQ(Sub()->CurrentSpeed, speedBefore) << "and so does the speed";
}

}  // namespace
