#include <gtest/gtest.h>

#include "engine/physics/rigidbody_2d.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/creatures/motor_board.h"
#include "game/creatures/motor_board_engine.h"
#include "game/creatures/radar_moroboard.h"
#include "game/missions/mission_manager.h"
#include "game/submarine/player_control.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The boss motorboat of the shipped dive, whose Kill step is the first of the chapter's
// fourth mission.
class ShippedBossTest : public ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    Open("SampleScene");
    manager = game::MissionManager::Instance;
    ASSERT_NE(manager, nullptr);
    boat = scene().FindObjectOfType<game::MotorBoard>();
    ASSERT_NE(boat, nullptr);
    motor = boat->motor.Get();
    ASSERT_NE(motor, nullptr);
    pc = scene().FindObjectOfType<game::PlayerControl>();
    ASSERT_NE(pc, nullptr);
    pc->AllLives = pc->Lives = 100;
    radar = scene().FindObjectOfType<game::RadarMoroboard>();
    ASSERT_NE(radar, nullptr);
  }
  game::Chapter& Story() { return manager->GameStoryLine[0]; }
  int StepsDone() {
    int done = 0;
    for (const game::Mission& m : Story().actionMissions)
      for (const game::ActionObject& s : m.actionOBJ) done += s.Deactivate;
    return done;
  }
  // Bullets on the engine until it burns, then on the hull until its lives are gone.
  void Shoot() {
    motor->GetDamage(motor->Lives > 0 ? motor->Lives : 0);
    boat->GetDamage(boat->Lives);
  }

  game::MissionManager* manager = nullptr;
  game::MotorBoard* boat = nullptr;
  game::MotorBoardEngine* motor = nullptr;
  game::PlayerControl* pc = nullptr;
  game::RadarMoroboard* radar = nullptr;
};

// Met and shot before its mission, the boat would complete the open step of an earlier
// mission, or sail off, and leave the fourth mission without its boat: it fires from its
// mooring and stays afloat until its step is open, and then sets off, goes down and ends
// the chapter.
TEST_F(ShippedBossTest, TheBoatShotBeforeItsMissionStaysAfloatAndItsMissionCanStillEnd) {
  ASSERT_EQ(manager->CurrentMission(), 0);
  eng::Transform* sub = pc->Player.Get();
  const eng::Vec3 boatAt = boat->transform()->position();
  sub->SetPosition({boatAt.x + 4, -3, 0});
  sub->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
  Frames(30);
  EXPECT_TRUE(radar->Target()) << "the radar sees the submarine and the turret fires";
  EXPECT_FALSE(boat->start) << "but the boat stays where its mission will look for it";

  eng::Ref<eng::GameObject> alive(boat->gameObject());
  Shoot();
  Frames(120);
  EXPECT_NEAR(boat->transform()->position().x, boatAt.x, 0.01f);
  ASSERT_TRUE(alive) << "the boat is still afloat";
  EXPECT_FALSE(boat->isDestroyed());
  EXPECT_LE(motor->Lives, 0) << "its engine burns as before";
  EXPECT_EQ(boat->speed, 3);
  EXPECT_EQ(StepsDone(), 0) << "the open step of the first mission is not done by it";
  EXPECT_EQ(manager->CurrentMission(), 0);

  // The first three missions done: the fourth's step, the boat's, is opened.
  for (int m = 0; m < 3; ++m)
    for (game::ActionObject& s : Story().actionMissions[m].actionOBJ) s.Deactivate = true;
  auto opened = eng::EventBus::CreateEvent(game::Events::OnDeactivateActiveOBJ);
  ASSERT_TRUE(opened);
  eng::EventBus::Trigger(opened->SetBool("gameItems", false));
  ASSERT_EQ(manager->CurrentMission(), 3);
  ASSERT_EQ(manager->CurrentStep(), boat->missionOBJ.Get());
  EXPECT_TRUE(boat->start) << "its mission sets it off";

  Shoot();
  EXPECT_TRUE(boat->isDestroyed());
  Frames(90);
  EXPECT_FALSE(alive) << "gone a second after it sank";
  EXPECT_TRUE(Story().actionMissions[3].actionOBJ[0].Deactivate);
  EXPECT_TRUE(Story().Completed) << "the chapter ends";
}

}  // namespace
