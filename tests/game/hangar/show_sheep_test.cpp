/*
 * Opens the shipped SampleScene and checks what ShowSheep sets up at the start of a dive: which
 * submarine model is made, what it is wired to, where it stands and which inventory source it
 * announces. A test puts its inputs in place first, in a settings database or in the static
 * BaseTransition state, and opens the scene afterwards, because the setup reads them while the
 * scene starts. The fixture already listens for OnGameStart by then, so the published values can
 * be compared after the load.
 */
#include "game/hangar/show_sheep.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/path/moving_grid.h"
#include "game/submarine/live_manager.h"
#include "engine/render/particle_system.h"
#include "engine/hud/joystick.h"
#include "engine/hud/text.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/virtual_camera.h"
#include "game/camera/camera_controller.h"
#include "game/core/stored_keys.h"
#include "game/submarine/player_control.h"
#include "game/submarine/speedometer.h"
#include "game/weapons/weapoon.h"
#include "game/world/random_spawner.h"
#include "hangar/shipped_scene_fixture.h"

using game::BaseTransition;
using game::ShowSheep;
namespace keys = game::StoredKeys;

namespace {

class ShowSheepTest : public ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    // Both values come from the same event, so entry i of sources_ and entry i of calls_ belong
    // together. Subscribing before a scene opens lets a start event sent during loading be caught.
    eng::EventBus::Subscribe("OnGameStart", [this](eng::GameEvent& e) {
      sources_.push_back(e.GetInt("SourceLoadInventory"));
      calls_.push_back(e.GetInt("CountCalls"));
    });
  }
  ShowSheep* SetUpOfTheDive() { return scene().FindObjectOfType<ShowSheep>(); }
  eng::GameObject* Sub() { return SetUpOfTheDive()->sheep.Get(); }
  game::PlayerControl* Pc() { return Sub()->GetComponentInChildren<game::PlayerControl>(); }

  // Where the submarine is after the first frame (a frame's fall at most).
  void ExpectAt(eng::Vec3 at) {
    // z is not compared. The tolerance of 0.05 leaves room for that first fall: with at.y = -42 a
    // height of -42.04 still passes.
    const eng::Vec3 p = Sub()->transform()->position();
    EXPECT_NEAR(p.x, at.x, 0.05f);
    EXPECT_NEAR(p.y, at.y, 0.05f);
  }

  std::vector<int> sources_, calls_;
};

TEST_F(ShowSheepTest, TheStoredModelDivesWithItsThrustAndGaugeAndABadOneAsLight1) {
  struct Case {
    std::optional<std::string> stored;
    const char* dives;
    float thrust, gauge;
    bool logged;
  };
  // Names must match exactly, including case: "heavy1" is not "Heavy1", so it falls back to Light1
  // and logs an error, as the empty string does. A key that was never stored gives the same model
  // but is no error.
  const Case cases[] = {
      {"Light1", "Light1", 5, 8, false},    {"Light2", "Light2", 13, 16, false},
      {"Medium", "Medium", 30, 12, false},  {"Heavy1", "Heavy1", 40, 18, false},
      {std::nullopt, "Light1", 5, 8, false}, {"heavy1", "Light1", 5, 8, true},
      {"", "Light1", 5, 8, true},
  };
  for (const Case& c : cases) {
    const std::string name = c.stored ? "'" + *c.stored + "'" : "none";
    SCOPED_TRACE(name);
    // The case's index names its own database (0.db, 1.db and so on), so a model stored by one
    // case cannot be read by the next, which matters for the case that stores nothing.
    eng::Settings::Open(dir_.path() / (std::to_string(&c - cases) + ".db"));
    if (c.stored) store().SetString(keys::Sheep, *c.stored);
    eng::LogCapture log;
    Open("SampleScene");
    ASSERT_NE(Sub(), nullptr);
    EXPECT_EQ(Sub()->name, c.dives);
    EXPECT_EQ(Sub()->tag, "Player");
    EXPECT_FLOAT_EQ(Pc()->Thrust, c.thrust);
    game::Speedometer* speed = SetUpOfTheDive()->L_Speedometr.Get();
    EXPECT_FLOAT_EQ(speed->maxSpeed, c.gauge);
    EXPECT_EQ(speed->target.Get(), Pc()->GetComponent<eng::Rigidbody2D>());
    EXPECT_EQ(log.Count(eng::LogLevel::Error, "is not a model"), c.logged ? 1 : 0);
    if (!c.stored) {
      EXPECT_EQ(store().GetString(keys::Sheep), "Light1") << "a first launch stores the first model";
    }
  }
}

TEST_F(ShowSheepTest, TheSubmarineIsWiredToTheCameraGaugesJoystickAndWeapon) {
  Open("SampleScene");
  game::PlayerControl* pc = Pc();
  ShowSheep* set = SetUpOfTheDive();
  EXPECT_EQ(pc->SwimControl.Get(), set->SwimControl.Get());
  EXPECT_EQ(pc->LM.Get(), set->LM.Get());
  EXPECT_EQ(pc->Contact.Get(), set->Contact.Get());
  EXPECT_EQ(pc->_pathfinder.Get(), set->PathFinder.Get());
  EXPECT_EQ(set->VCamera->follow.Get(), pc->transform());
  EXPECT_EQ(set->MC->player.Get(), pc);
  EXPECT_EQ(set->Glubinomer->Position.Get(), pc->transform());
  EXPECT_EQ(set->Fuelmetr->Pc.Get(), pc);
  game::Weapoon* gun = Sub()->GetComponentInChildren<game::Weapoon>();
  ASSERT_NE(gun, nullptr);
  EXPECT_EQ(gun->CurrentBullet.size(), set->ArrayBullet.size());
  EXPECT_NE(set->proceduralGrid.Get(), nullptr);
}

TEST_F(ShowSheepTest, EveryListedShoalSpawnerIsToldTheSubmarine) {
  Open("SampleScene");
  const ShowSheep* shipped = SetUpOfTheDive();
  game::RandomSpawner* a = scene().CreateObject("ShoalA")->AddComponent<game::RandomSpawner>();
  game::RandomSpawner* b = scene().CreateObject("ShoalB")->AddComponent<game::RandomSpawner>();
  // The shipped setup has already run by now, so a second one is made and its fields are filled
  // before the frame in which it starts.
  ShowSheep* set = scene().CreateObject("SecondSetUp")->AddComponent<ShowSheep>();
  set->Sheeps = shipped->Sheeps;
  set->RSpawner = {a, nullptr, b};  // an empty entry is skipped
  Frames(1);
  ASSERT_NE(set->sheep.Get(), nullptr);
  const eng::Transform* sub = set->sheep->GetComponentInChildren<game::PlayerControl>()->transform();
  EXPECT_EQ(a->TargetPlayer.Get(), sub);
  EXPECT_EQ(b->TargetPlayer.Get(), sub);
}

TEST_F(ShowSheepTest, TheRecordLabelShowsTheStoredBestDepthInMetres) {
  // The -1 only keeps the file names apart: nothing stored uses best-1.db and a stored 0 uses
  // best0.db, though both must show 0.
  for (std::optional<int> best : {std::optional<int>{}, std::optional<int>{0}, std::optional<int>{137}}) {
    eng::Settings::Open(dir_.path() / ("best" + std::to_string(best.value_or(-1)) + ".db"));
    if (best) store().SetInt(keys::BestDepth, *best);
    Open("SampleScene");
    EXPECT_EQ(Get<eng::Text>("BestDepth")->text, std::to_string(best.value_or(0)) + "м");
  }
}

TEST_F(ShowSheepTest, ADiveOutOfTheBaseStartsAtItsSpawnPointWithTheCarriedInventoryOnce) {
  // Both statics are set before the scene opens, since opening it consumes the flag.
  BaseTransition::transition = true;
  BaseTransition::_base = game::Base{"Причал", eng::Vec3{140, -42, 0}};
  Open("SampleScene");
  ExpectAt(eng::Vec3{140, -42, 0});
  EXPECT_FALSE(BaseTransition::transition) << "read once";
  EXPECT_EQ(BaseTransition::_base.name, "Причал") << "the base is remembered";
  ASSERT_EQ(sources_.size(), 1u);
  EXPECT_EQ(sources_[0], 1) << "the carried inventory";
  EXPECT_EQ(calls_[0], 0) << "published unhandled";

  // The next dive from the menu starts beside the pier with the starting kit.
  Open("SampleScene");
  ExpectAt(ShowSheep::kStart);
  ASSERT_EQ(sources_.size(), 2u);
  EXPECT_EQ(sources_[1], 0);
}

}  // namespace
