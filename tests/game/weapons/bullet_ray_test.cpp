/*
 * Fires single bullets in freshly loaded dive scenes and reads the outcome from the tracer line,
 * the log, and the lives and particle effects of what was hit. Where a bullet is stopped, the
 * tracer should end on the near face of the collider in its way, so the expected end points follow
 * from the positions and sizes in the scene. The boss tests reuse the same shot on a boat whose
 * engine is moved into or out of the line of fire.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/render/particle_system.h"
#include "game/creatures/bass.h"
#include "game/creatures/flesh.h"
#include "game/creatures/motor_board.h"
#include "game/creatures/motor_board_engine.h"
#include "weapons/weapons_fixture.h"

namespace {

class BulletRayTest : public WeaponsTest {
 protected:
  // One bullet from a stack of 10: the trigger pressed for one frame.
  void ShootOnce() {
    // One tick runs with the trigger down and one with it up, so a later call starts from a new
    // press. What a test checks afterwards is the state one tick after the shot.
    PressFire();
    Tick();
    ReleaseFire();
    Tick();
  }
  void ExpectTracer(eng::Vec3 from, eng::Vec3 to) {
    EXPECT_NEAR(Tracer()->GetPosition(0).x, from.x, 1e-4);
    EXPECT_NEAR(Tracer()->GetPosition(0).y, from.y, 1e-4);
    EXPECT_NEAR(Tracer()->GetPosition(1).x, to.x, 1e-3);
    EXPECT_NEAR(Tracer()->GetPosition(1).y, to.y, 1e-3);
    // The z is compared exactly, while x and y are allowed some rounding error.
    EXPECT_EQ(Tracer()->GetPosition(1).z, to.z);
  }
  static scene_json::Json Barrel(float x) {
    return {{"template", "templates/items/fuel.json"}, {"position", {x, -5.3}}};
  }
};

TEST_F(BulletRayTest, MissDrawsAFiveUnitTracerForTwoHundredthsOfASecond) {
  for (float angle : {0.0f, 180.0f}) {
    SCOPED_TRACE(angle);
    LoadArmed({{"bullet", 10}}, scene_json::Json::array(), angle);
    EXPECT_FALSE(Tracer()->enabled()) << "hidden between shots";
    PressFire();
    Tick();
    // The time is taken after the tick that fired, so the tracer's life is measured from that
    // frame: still shown at 0.013 s, hidden by 0.02 s.
    const double t0 = Now();
    ReleaseFire();
    EXPECT_TRUE(Tracer()->enabled());
    // Turned by 180 degrees, the submarine has its muzzle on the other side but at the same
    // height. The tracer then runs from x = -1.5 to -6.5, where facing right it runs from 1.5 to
    // 6.5.
    const float side = angle == 0 ? 1.0f : -1.0f;
    const eng::Vec3 muzzle{side * 1.5f, -5.3f, 0};
    ExpectTracer(muzzle, muzzle + eng::Vec3(side * 5, 0, 0));
    RunUntil(t0 + 0.013);
    EXPECT_TRUE(Tracer()->enabled());
    RunUntil(t0 + 0.02);
    EXPECT_FALSE(Tracer()->enabled());
  }
}

TEST_F(BulletRayTest, PassesLayers3And6And18And30Only) {
  const std::pair<int, bool> cases[] = {{3, true}, {6, true}, {18, true}, {30, true},
                                        {0, false}, {9, false}, {10, false}, {11, false}};
  for (auto [layer, passes] : cases) {
    SCOPED_TRACE(layer);
    auto screen = R"({"name": "Screen", "position": [5, -5.3],
       "components": [{"type": "BoxCollider2D", "size": [1, 4]}]})"_json;
    LoadArmed({{"bullet", 10}}, scene_json::Objects({scene_json::With(screen, {{"layer", layer}}), Barrel(12)}));
    // The capture begins after loading, so only messages from the shot count. The name found in
    // the log tells which of the two objects the bullet reached.
    eng::LogCapture log;
    ShootOnce();
    EXPECT_EQ(log.Contains("Screen"), !passes);
    EXPECT_EQ(log.Contains("Fuel"), passes);
    // The screen's near face is at 5 - 0.5 = 4.5 and the barrel's at 12 - 0.4 = 11.6. The barrel
    // is hit 10.1 units from the muzzle, so the five units of a missed shot's tracer are not the
    // limit of the bullet's reach.
    ExpectTracer(kMuzzle, passes ? eng::Vec3(11.6f, -5.3f, 0) : eng::Vec3(4.5f, -5.3f, 0));
    EXPECT_EQ(scene().Find("Fuel/BlastZone") != nullptr, passes) << "a barrel that is hit blows up";
    Tick();
  }
}

TEST_F(BulletRayTest, OnlyFleshTakesBulletsAndBleedsWhereHit) {
  const auto fish = R"(
    {"id": "fish", "name": "Fish", "tag": "Enemy", "position": [6, -5.3], "components": [
      {"type": "BoxCollider2D", "size": [1, 1]}],
     "children": [{"name": "Body"},
                  {"name": "Blood", "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})"_json;
  auto with = [&](const char* type, scene_json::Json fields) {
    // Works on a copy, so the component added for one case does not carry over into the fish of
    // the next.
    scene_json::Json o = fish;
    fields["type"] = type;
    o["components"].push_back(fields);
    return o;
  };

  LoadArmed({{"bullet", 10}}, with("Flesh", R"({"Lives": 3, "Appearance": "fish/Body", "Blood": "fish/Blood"})"_json));
  ShootOnce();
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Flesh>()->Lives, 2);
  auto* blood = scene().Find("Fish/Blood")->GetComponent<eng::ParticleSystem>();
  EXPECT_TRUE(blood->isPlaying());
  // The fish is 1 wide at x = 6, so the bullet meets it at 5.5; the blood effect has to be moved
  // there from its place at the fish's centre.
  EXPECT_NEAR(blood->transform()->position().x, 5.5f, 1e-3) << "at the hit point";
  EXPECT_NEAR(blood->transform()->position().y, -5.3f, 1e-3);
  ExpectTracer(kMuzzle, {5.5f, -5.3f, 0});

  // The same fish with a Bass component keeps both lives, yet its collider still stops the bullet
  // at 5.5.
  LoadArmed({{"bullet", 10}}, with("Bass", R"({"Lives": 2, "Picture": "fish/Body"})"_json));
  ShootOnce();
  EXPECT_EQ(scene().Find("Fish")->GetComponent<game::Bass>()->Lives, 2);
  ExpectTracer(kMuzzle, {5.5f, -5.3f, 0});
}

// The boat's hull body tagged "BossSheep", with its engine's collider, the object
// "Engine", on the same body: in the line of fire when ENGINEINFRONT, else above it.
class BossHitTest : public BulletRayTest {
 protected:
  void LoadBoss(int engineLives, bool engineInFront) {
    scene_json::Json boat = R"(
      {"id": "boat", "name": "Boat", "tag": "BossSheep", "position": [8, -5.3], "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"},
        {"type": "BoxCollider2D", "size": [2, 1]},
        {"type": "MotorBoard", "sheep": "boat", "motor": "boat/Engine", "Lives": 5, "Hit": "boat/HullHit"}],
       "children": [
        {"name": "Engine", "components": [
          {"type": "BoxCollider2D", "size": [1, 1]},
          {"type": "MotorBoardEngine", "sheep": "boat", "Hit": "boat/EngineHit", "firemotor": "boat/Fire"}]},
        {"name": "HullHit", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "EngineHit", "components": [{"type": "ParticleSystem", "playOnAwake": false}]},
        {"name": "Fire", "active": false, "components": [{"type": "ParticleSystem", "playOnAwake": false}]}]})"_json;
    scene_json::Json& engine = boat["children"][0];
    // The position is relative to the boat at (8, -5.3). An x of -2 puts the engine's near face at
    // 5.5, ahead of the hull's at 7. A y of 3 lifts the engine to between -2.8 and -1.8, clear of
    // the shot at -5.3.
    engine["position"] = engineInFront ? scene_json::Json{-2, 0} : scene_json::Json{0, 3};
    engine = scene_json::WithComponent(engine, "MotorBoardEngine", {{"Lives", engineLives}});
    LoadArmed({{"bullet", 10}}, boat);
  }
  game::MotorBoard* Hull() { return scene().Find("Boat")->GetComponent<game::MotorBoard>(); }
  game::MotorBoardEngine* Engine() { return scene().Find("Boat/Engine")->GetComponent<game::MotorBoardEngine>(); }
  bool Played(const char* effect) {
    return scene().Find(std::string("Boat/") + effect)->GetComponent<eng::ParticleSystem>()->isPlaying();
  }
};

TEST_F(BossHitTest, HullIgnoresBulletsWhileTheEngineRuns) {
  LoadBoss(3, false);
  ShootOnce();
  EXPECT_EQ(Hull()->Lives, 5);
  EXPECT_FALSE(Played("HullHit"));
  // The hull loses no life but still stops the bullet, at 8 - 1 = 7.
  ExpectTracer(kMuzzle, {7, -5.3f, 0});
}

TEST_F(BossHitTest, EngineTakesEveryHitAndShowsIt) {
  LoadBoss(1, true);
  ShootOnce();
  EXPECT_EQ(Engine()->Lives, 0);
  EXPECT_TRUE(Played("EngineHit"));
  EXPECT_NEAR(scene().Find("Boat/EngineHit")->transform()->position().x, 5.5f, 1e-3);
  // Fire starts inactive in the boat's description, so finding it by path is the check that the
  // hit switched it on.
  EXPECT_NE(scene().Find("Boat/Fire"), nullptr) << "the engine burns";
  EXPECT_EQ(Hull()->Lives, 5);
}

TEST_F(BossHitTest, HullTakesAndShowsHitsOnceTheEngineIsOut) {
  // The engine is loaded with no lives left, so the one shot goes to the hull alone and takes it
  // from 5 to 4.
  LoadBoss(0, false);
  ShootOnce();
  EXPECT_EQ(Hull()->Lives, 4);
  EXPECT_TRUE(Played("HullHit"));
  EXPECT_FALSE(Played("EngineHit"));
}

}  // namespace
