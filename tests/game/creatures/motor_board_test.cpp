/*
 * Checks the boss motorboat from first contact to sinking: the engine that shields the hull, the
 * mission step its death completes, its travel, and the radar that starts it and aims and fires
 * its turret. LoadBoat builds a new sea and boat and refills the fixture's pointers, so pointers
 * from an earlier load must not be kept. The set-up's event handler records each announced step in
 * stepsDone, which the tests compare with the story's own state. Where the submarine is placed
 * decides whether the radar takes part.
 */
#include "game/creatures/motor_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "creatures/creature_fixture.h"
#include "engine/render/particle_system.h"
#include "engine/spawn/pool_spawner.h"
#include "game/creatures/motor_board_engine.h"
#include "game/creatures/radar_moroboard.h"
#include "missions/story_fixture.h"

namespace {

// The shipped boss motorboat (engine 3 lives, hull 5, speed 5, radar radius 14) on the
// surface at x = 0.
class MotorBoardTest : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    // Comes after the base set-up, which loads the event definitions. One entry is added for each
    // announcement, so the vector's size tells how often a step was reported done.
    eng::EventBus::Subscribe("OnDeactivateActiveOBJ",
                             [this](eng::GameEvent& e) { stepsDone.push_back(e.GetBool("gameItems")); });
  }
  // Tests that leave the radar out of play put the submarine at y = -40, far beyond the radar's
  // radius of 14.
  void LoadBoat(eng::Vec2 subAt) {
    LoadSea(subAt, "", kDriftingSub);
    boatObject = Spawn("templates/boss/motorboat.json", {0, 0.4f});
    boat = boatObject->GetComponent<game::MotorBoard>();
    motor = boatObject->transform()->Find("Engine")->GetComponent<game::MotorBoardEngine>();
  }
  static eng::ParticleSystem* Effect(eng::GameObject* o, const char* path) {
    return o->transform()->Find(path)->GetComponent<eng::ParticleSystem>();
  }
  eng::PoolSpawner* Spawner(const char* name) const { return eng::PoolSpawner::Find(name); }

  eng::GameObject* boatObject = nullptr;
  game::MotorBoard* boat = nullptr;
  game::MotorBoardEngine* motor = nullptr;
  std::vector<bool> stepsDone;
};

TEST_F(MotorBoardTest, TheEngineMustBurnBeforeTheHullTakesHitsAndTheBoatGoesOnce) {
  LoadBoat({0, -40});
  // The boat is the work piece of the first step; the second step is there to show whether one
  // death could complete two.
  StoryInScene story(scene(), {{boatObject, game::TypeOfAction::Kill}, {nullptr, game::TypeOfAction::Take}});
  boat->missionOBJ = story.Ref(0);
  eng::Ref<eng::GameObject> alive(boatObject);
  eng::GameObject* fire = boatObject->transform()->Find("Engine/Fire")->gameObject();
  EXPECT_FALSE(fire->activeSelf());
  EXPECT_FALSE(Spawner("DestroyBossMotorBoard")->isPlaying());

  struct Hit {
    bool engine;
    int engineLives, hullLives;
    bool destroyed;
  };
  // Hull hits are ignored while the engine has lives: the first and third rows leave the hull at
  // 5. The fifth row brings the engine to 0, which lights the fire and cuts the speed from 5 to 3,
  // and from then on the hull falls from 5 to 0. The last two rows hit the wreck, whose counters
  // go on below zero without changing its state.
  const Hit hits[] = {
      {false, 3, 5, false}, {true, 2, 5, false},   {false, 2, 5, false}, {true, 1, 5, false},   {true, 0, 5, false},
      {false, 0, 4, false}, {false, 0, 3, false},  {true, -1, 3, false}, {false, -1, 2, false}, {false, -1, 1, false},
      {false, -1, 0, true}, {false, -1, -1, true}, {true, -2, -1, true},
  };
  int n = 0;
  for (const Hit& h : hits) {
    SCOPED_TRACE(++n);
    if (h.engine)
      motor->GetDamage(1);
    else
      boat->GetDamage(1);
    EXPECT_EQ(motor->Lives, h.engineLives);
    EXPECT_EQ(boat->Lives, h.hullLives);
    EXPECT_EQ(boat->isDestroyed(), h.destroyed);
    EXPECT_EQ(fire->activeSelf(), h.engineLives <= 0);
    EXPECT_EQ(boat->speed, h.engineLives <= 0 ? 3 : 5);
  }
  EXPECT_EQ(story.Done(), (std::vector<bool>{true, false}));
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
  // Moves the story on to the Take step, so that a second completion by destroy() would show up as
  // a second true.
  story.Current(1);
  for (const char* f : {"Fire1", "Fire2", "Fire3"}) EXPECT_TRUE(Effect(boatObject, f)->isPlaying()) << f;
  EXPECT_TRUE(Effect(boatObject, "Engine/Fire")->isPlaying());
  EXPECT_TRUE(Spawner("DestroyBossMotorBoard")->isPlaying());
  boat->destroy();
  EXPECT_EQ(story.Done(), (std::vector<bool>{true, false})) << "destroyed once: the next step stays open";

  // The boat has to last 0.96 seconds after its death and be gone by 1.02, with six blasts spawned
  // in the meantime.
  Seconds(0.96);
  EXPECT_TRUE(alive);
  EXPECT_EQ(Spawner("DestroyBossMotorBoard")->spawnedCount(), 6);
  Seconds(0.06);
  EXPECT_FALSE(alive);
  int left = 0;
  // The comparison adds 1 for each object with the blast's name.
  for (eng::GameObject* o : scene().AllObjects()) left += o->name == "BossBlast";
  EXPECT_GT(left, 0) << "the wreck's blasts outlive the boat";
  Seconds(3);
  int blasts = 0;
  for (eng::GameObject* o : scene().AllObjects()) blasts += o->name == "BossBlast";
  EXPECT_EQ(blasts, 0) << "and go once they have played out";
  EXPECT_EQ(stepsDone.size(), 1u);
}

TEST_F(MotorBoardTest, AKillThatNoStepAskedForAnnouncesNothing) {
  for (int asks : {0, 1}) {
    SCOPED_TRACE(asks);
    LoadBoat({0, -40});
    StoryInScene story(scene(), {{nullptr, game::TypeOfAction::Take}, {nullptr, game::TypeOfAction::Kill}});
    boat->missionOBJ = story.Ref(asks);  // a Take step; a Kill step whose work piece is gone
    // Three points at once burn the engine out, and only then can the five points below sink the
    // hull.
    motor->GetDamage(3);
    boat->GetDamage(5);
    EXPECT_TRUE(boat->isDestroyed());
    EXPECT_EQ(story.Done(), (std::vector<bool>{false, false}));
  }
  // This boat's missionOBJ is left unset, so its death has to cope with an empty link.
  LoadBoat({0, -40});
  motor->GetDamage(3);
  boat->GetDamage(5);
  EXPECT_TRUE(boat->isDestroyed()) << "a scene without a story";
  // The vector is not cleared between loads, so this covers all three boats of the test.
  EXPECT_TRUE(stepsDone.empty());
}

TEST_F(MotorBoardTest, AStoryStepNamedInTheSceneIsTheBoatsKillStep) {
  // The boat names its step by object id and record path, and it stands before the object that
  // holds the record, so the link has to be resolved to an object listed later in the scene.
  WriteAsset("scenes/Boss.json", R"({"objects": [
    {"id": "boat", "name": "Boat", "components": [{"type": "MotorBoard",
     "missionOBJ": {"object": "missions", "record": "/GameStoryLine/0/actionMissions/0/actionOBJ/1"}}]},
    {"id": "missions", "name": "Missions", "components": [{"type": "MissionManager", "GameStoryLine": [
     {"actionMissions": [{"actionOBJ": [{"WhatToDo": "Take"}, {"WorkPiece": "boat", "WhatToDo": "Kill"}]}]}]}]}]})");
  engine().LoadSceneNow("Boss");
  auto* manager = game::MissionManager::Instance;
  ASSERT_TRUE(manager);
  auto* loaded = scene().Find("Boat")->GetComponent<game::MotorBoard>();
  // Compares addresses: the link must lead to the manager's own step and not to a copy, or
  // completing it would leave the story unchanged.
  EXPECT_EQ(loaded->missionOBJ.Get(), &manager->GameStoryLine[0].actionMissions[0].actionOBJ[1]);
  // Index 1 is the boat's Kill step; the Take step at index 0 comes before it.
  manager->GameStoryLine[0].actionMissions[0].currentActiveOBJ = 1;
  loaded->destroy();
  EXPECT_TRUE(manager->GameStoryLine[0].actionMissions[0].actionOBJ[1].Deactivate);
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
}

TEST_F(MotorBoardTest, HitEffectsPlayWhereTheBulletStruck) {
  LoadBoat({0, -40});
  const eng::Vec3 at{4.3f, -0.1f, 0};
  motor->ShowHit(at, {1, 1, 1});
  EXPECT_LT(eng::Vec3::Distance(Effect(boatObject, "Engine/Hit")->transform()->position(), at), 1e-5f);
  EXPECT_TRUE(Effect(boatObject, "Engine/Hit")->isPlaying());
  const eng::Vec2 towards = (eng::Vec2{1, 1} - at.xy()).Normalized();
  EXPECT_NEAR(eng::Vec2::Dot(Effect(boatObject, "Engine/Hit")->transform()->right(), towards), 1, 1e-5);
  // Engine and hull have separate hit effects, and a hit on one must not play the other's.
  EXPECT_FALSE(Effect(boatObject, "Hit")->isPlaying());
  boat->ShowHit({-1, -0.5f, 0}, {1, 1, 1});
  EXPECT_TRUE(Effect(boatObject, "Hit")->isPlaying());
}

TEST_F(MotorBoardTest, StartedItTravelsLeftAndSlowerWithABurningEngine) {
  LoadBoat({0, -40});
  Seconds(1);
  EXPECT_NEAR(boatObject->transform()->position().x, 0, 1e-5) << "waiting";
  boat->Activate();
  Seconds(1);
  // One second at speed 5 leads from 0 to -5; the next second at the reduced speed of 3 leads on
  // to -8.
  EXPECT_NEAR(boatObject->transform()->position().x, -5, 1e-3);
  motor->GetDamage(3);
  Seconds(1);
  EXPECT_NEAR(boatObject->transform()->position().x, -8, 1e-3) << "a burning engine slows it to 3";
  EXPECT_NEAR(boatObject->transform()->position().y, 0.4f, 1e-5);
}

TEST_F(MotorBoardTest, RadarStartsTheBoatAndFiresOnlyWhileTheSubmarineIsInside) {
  LoadBoat({30, -5});
  eng::PoolSpawner* torpedoes = Spawner("torpedoSpawner");
  auto* radar = boatObject->transform()->Find("RadarArea")->GetComponent<game::RadarMoroboard>();
  eng::Transform* turret = boatObject->transform()->Find("Turret");
  Step(2);
  EXPECT_FALSE(torpedoes->isPlaying());
  EXPECT_FALSE(boat->start);

  // About 10.3 units from the boat's origin at (0, 0.4), as the root of 6² + 8.4², and so within
  // the radius of 14.
  MoveSub({-6, -8});
  Step(2);
  EXPECT_TRUE(torpedoes->isPlaying());
  EXPECT_TRUE(boat->start);
  EXPECT_EQ(radar->Target(), SubObject()->transform());
  const eng::Vec3 t = turret->position(), s = SubObject()->transform()->position();
  // The factor turns radians into degrees. With the target below and to the left, both arguments
  // are negative and the angle lies between -180 and -90.
  EXPECT_NEAR(turret->angle(), std::atan2(s.y - t.y, s.x - t.x) * 57.29578f, 1e-3);
  EXPECT_LT(turret->angle(), -90) << "down and to the left";
  Seconds(2);
  const int fired = torpedoes->spawnedCount();
  EXPECT_GE(fired, 1);

  MoveSub({40, -5});
  Step(2);
  EXPECT_FALSE(torpedoes->isPlaying());
  EXPECT_EQ(radar->Target(), nullptr);
  // Kept to show that the turret holds its last aim once the target is lost, while the boat, once
  // started, does not stop.
  const float turretAngle = turret->angle();
  const float x = boatObject->transform()->position().x;
  Seconds(3);
  EXPECT_EQ(torpedoes->spawnedCount(), fired);
  EXPECT_EQ(turret->angle(), turretAngle);
  EXPECT_LT(boatObject->transform()->position().x, x - 5) << "the boat keeps going";

  // Placed relative to the boat, which has travelled on since the start; a fixed position could
  // lie outside the radar by now.
  MoveSub(boatObject->transform()->position().xy() + eng::Vec2{3, -6});
  Step(2);
  EXPECT_TRUE(torpedoes->isPlaying()) << "resumed";
  Seconds(2.5);
  EXPECT_GT(torpedoes->spawnedCount(), fired);
}

// The boat's torpedoes leave along the turret's aim, the first one too, pass through the
// boat's own hull and run down to the submarine's depth where the player sees them come.
TEST_F(MotorBoardTest, ItsTorpedoesLeaveAlongTheAimAndReachTheSubmarinesDepth) {
  LoadBoat({30, -5});
  Step(2);
  MoveSub({-6, -8});
  eng::Transform* turret = boatObject->transform()->Find("Turret");
  eng::GameObject* torpedo = nullptr;
  // Steps one at a time, so the torpedo is caught as soon as it appears and its angle can be
  // compared with the turret's current aim.
  for (int i = 0; i < 10 && !torpedo; ++i) {
    Step();
    torpedo = scene().Find("EnemyTorpedo");
  }
  ASSERT_NE(torpedo, nullptr);
  const eng::Vec3 t = turret->position(), s = SubObject()->transform()->position();
  EXPECT_NEAR(torpedo->transform()->angle(), std::atan2(s.y - t.y, s.x - t.x) * 57.29578f, 1e-3)
      << "the first one already points at the submarine";
  eng::Ref<eng::GameObject> first(torpedo);
  float lowest = torpedo->transform()->position().y;
  // The Ref is tested first, so the body is not looked up on a torpedo that has been removed. A
  // hidden body ends the flight too.
  auto flying = [&] { return first && first->transform()->Find("Body")->gameObject()->activeSelf(); };
  for (int i = 0; i < 120 && flying(); ++i) {
    lowest = std::min(lowest, first->transform()->position().y);
    Step();
  }
  // The submarine's height was copied before the flight, so a later push on its free body does not
  // shift the mark.
  EXPECT_LT(lowest, s.y) << "it flew on past the hull and down to the submarine";
}

}  // namespace
