/*
 * Runs mission objects in a simulated sea and checks when, and by whom, a story step gets
 * completed. Each test loads a scene with a one-mission story, moves the submarine or spawns items
 * and blasts, then steps the simulation frame by frame. A scene object reaches its step through a
 * record reference into the manager's story line. Completion shows in two places: the step's own
 * Deactivate flag and the OnDeactivateActiveOBJ events gathered by the fixture. Delays are tested
 * by looking shortly before and shortly after they fall due, measured on a clock that restarts
 * with each story.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/creature_fixture.h"
#include "engine/data/data_error.h"
#include "engine/data/instantiate.h"
#include "engine/render/virtual_camera.h"
#include "engine/spawn/pool_spawner.h"
#include "game/missions/camera_mission_obj.h"
#include "game/missions/fence_grating.h"
#include "game/missions/mission1.h"
#include "game/missions/mission_manager.h"
#include "game/missions/mission_obj.h"

namespace {

using game::ActionObject;

// The submarine of the game: a free body (here without gravity, so that it stays where
// a test puts it) with its control.
const scene_json::Json kSub = R"([
         {"type": "Rigidbody2D", "gravityScale": 0},
         {"type": "CapsuleCollider2D", "size": [2.5, 1], "direction": "Horizontal"},
         {"type": "PlayerControl", "Player": "sub", "AllLives": 20}])"_json;

// Builds the JSON reference to step i of the one chapter and mission that LoadStory writes;
// StepRef(1) ends in "/actionOBJ/1". The object id and the path have to match the JSON there,
// because a reference that does not resolve makes the scene fail to load.
std::string StepRef(int i) {
  return R"({"object": "missions", "record": "/GameStoryLine/0/actionMissions/0/actionOBJ/)" + std::to_string(i) + "\"}";
}

// A dive whose story is one mission of the given steps (JSON), placed by the shipped
// mission templates.
class MissionObjects : public CreatureTest {
 protected:
  void SetUp() override {
    CreatureTest::SetUp();
    CopyAsset("data/items");
    // One entry per completion event, holding its gameItems flag. Comparing with {true} therefore
    // checks two things at once: that exactly one step was reported, and that the flag was set.
    eng::EventBus::Subscribe("OnDeactivateActiveOBJ", [this](eng::GameEvent& e) { stepsDone.push_back(e.GetBool("gameItems")); });
    eng::EventBus::Subscribe("OnImportantNotification", [this](eng::GameEvent& e) {
      // Text and time are pushed together, so warnings[i] and warnedAt[i] belong to the same
      // notification; a test that clears one must clear the other.
      warnings.push_back(e.GetString("message"));
      warnedAt.push_back(clock);
    });
  }
  // STEPS: the steps' JSON, comma-separated; OBJECTS: the scene's other objects, each
  // after a comma.
  void LoadStory(const std::string& steps, const std::string& objects, eng::Vec2 subAt = {0, kSeaY}) {
    scene_json::Json missions = R"({"id": "missions", "name": "Missions", "components": [{"type": "MissionManager",
       "GameStoryLine": [{"actionMissions": [{"Name": "M"}]}]}]})"_json;
    // The steps go in as one parsed array, so the index of a step in STEPS is the index that
    // StepRef, StoryStep and Current use.
    missions["components"][0]["GameStoryLine"][0]["actionMissions"][0]["actionOBJ"] =
        scene_json::Json::parse("[" + steps + "]");
    // Drops everything up to the first comma, so the text must begin with its separator or the
    // first object would be cut. Without a comma, find gives npos, npos + 1 wraps to 0 and the
    // whole string is kept; an empty string thus yields an empty list.
    const scene_json::Json others = scene_json::Json::parse("[" + objects.substr(objects.find(',') + 1) + "]");
    // The manager goes in ahead of the other objects. The load error test relies on the resulting
    // order, as it expects the first extra object at /objects/3.
    LoadSea(subAt, scene_json::Objects({missions, others}), kSub);
    clock = 0;
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      // The clock moves after the frame, so an event raised during a frame is stamped with the
      // time at which that frame began. Times read after a Step are one frame later, which the
      // tolerances of the tests allow for.
      CreatureTest::Step();
      clock += eng::Time::fixedDeltaTime;
    }
  }
  // Adding 0.5 rounds to the nearest whole frame. A plain cast would cut a quotient such as 2.9999
  // down to 2 and lose a frame.
  void Seconds(double s) { Step(static_cast<int>(s / eng::Time::fixedDeltaTime + 0.5)); }
  // The reference points into the loaded story's vector, so it must not be kept across another
  // LoadStory.
  ActionObject& StoryStep(int i) { return game::MissionManager::Instance->GameStoryLine[0].actionMissions[0].actionOBJ[i]; }
  // Opens step i without marking the earlier ones done; their Deactivate flags stay false, which
  // the tests use to see that nothing else was completed.
  void Current(int i) { game::MissionManager::Instance->GameStoryLine[0].actionMissions[0].currentActiveOBJ = i; }

  std::vector<bool> stepsDone;
  std::vector<std::string> warnings;
  std::vector<double> warnedAt;
  double clock = 0;
};

TEST_F(MissionObjects, WithStopMovingTheSubmarineIsPulledOntoThePointAndTheDelayStartsThere) {
  LoadStory(R"({"WorkPiece": "target", "WhatToDo": "GetThere", "StopMoving": true}, {"WhatToDo": "Take"})",
            R"(, {"id": "target", "template": "templates/missions/mission_object.json", "position": [20, -10], "rotation": 20,
                 "components": [{"type": "MissionOBJ", "missionOBJ": )" + StepRef(0) + R"(, "timedelay": 0.5}]})");
  auto* target = scene().Find("MissionTarget")->GetComponent<game::MissionOBJ>();
  eng::GameObject* marker = target->transform()->Find("Marker")->gameObject();
  EXPECT_FALSE(marker->activeSelf()) << "hidden until the step is activated";
  target->ActivateOBJ();
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_TRUE(target->transform()->Find("Light")->gameObject()->activeSelf());
  // Set by hand so that there is an arrow target for the catch to clear.
  Sub()->missionTarget = target->transform();

  // 2.5 units left of the point and at the same depth, which makes the pull a straight line of
  // known length.
  MoveSub({17.5f, -10});
  for (int i = 0; i < 5 && !target->isPulling(); ++i) Step();
  ASSERT_TRUE(target->isPulling()) << "caught on entering the trigger";
  EXPECT_FALSE(Sub()->missionTarget) << "the arrow has nothing to point at any more";
  EXPECT_FALSE(Sub()->CanRotate);
  EXPECT_FALSE(SubObject()->GetComponent<eng::Rigidbody2D>()->simulated());
  EXPECT_FALSE(marker->activeSelf()) << "the marker goes as the pull begins";

  const eng::Vec3 point = target->transform()->position();
  eng::Vec3 was = SubObject()->transform()->position();
  float angleWas = SubObject()->transform()->localAngle();
  const float dt = eng::Time::fixedDeltaTime;
  // Stays at -1 if the submarine has not arrived within five seconds, so the assertion after the
  // loop fails instead of the loop running on.
  double reached = -1;
  while (clock < 5 && reached < 0) {
    Step();
    const eng::Vec3 now = SubObject()->transform()->position();
    const float angle = SubObject()->transform()->localAngle();
    // Bounds the movement of each single frame, so a jump straight onto the point would fail even
    // if it ended in the right place. The small extra term absorbs float rounding.
    EXPECT_LE(eng::Vec3::Distance(was, now), 5 * dt + 1e-4);
    EXPECT_LE(std::fabs(eng::Mathf::DeltaAngle(angleWas, angle)), 50 * dt + 1e-3);
    if (eng::Vec3::Distance(now, point) < 0.001f) reached = clock;
    was = now;
    angleWas = angle;
  }
  ASSERT_GT(reached, 0);
  // The clock counts from the load, so this time includes the frames before the catch; the 0.03
  // tolerance has to cover them.
  EXPECT_NEAR(reached, 2.5 / 5, 0.03) << "2.5 units at 5 a second";
  // A turn of 20 degrees at 50 a second takes 0.4 s, less than the 0.5 s of the pull, so the angle
  // is already final on arrival.
  EXPECT_NEAR(SubObject()->transform()->localAngle(), 20, 1e-3) << "turned at 50 degrees a second on the way";
  EXPECT_FALSE(target->isPulling());
  // Looks at 0.46 s and then at about 0.52 s after arrival, on both sides of the 0.5 s delay. Had
  // the delay started at the catch, it would have run out during the 0.5 s pull and the step would
  // already be done here.
  Seconds(0.5 - 0.04);
  EXPECT_TRUE(stepsDone.empty()) << "the delay runs from the moment it is on the point";
  Seconds(0.06);
  EXPECT_EQ(StoryStep(0).Deactivate, true);
  EXPECT_FALSE(StoryStep(1).Deactivate);
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
  EXPECT_FALSE(target->gameObject()->activeSelf()) << "the mission object hides itself";
  EXPECT_FALSE(Sub()->CanRotate) << "the submarine waits for the dialogue to release it";
  EXPECT_FALSE(SubObject()->GetComponent<eng::Rigidbody2D>()->simulated());
}

// A submarine that swims into a StopMoving target is held still, not merely taken out of
// the world with its last velocity (the speed gauge and the camera's zoom read it).
TEST_F(MissionObjects, ASubmarineCaughtAtSpeedIsHeldStill) {
  LoadStory(R"({"WorkPiece": "target", "WhatToDo": "GetThere", "StopMoving": true}, {"WhatToDo": "Take"})",
            R"(, {"id": "target", "template": "templates/missions/mission_object.json", "position": [20, -10],
                 "components": [{"type": "MissionOBJ", "missionOBJ": )" + StepRef(0) + R"(, "timedelay": 0.5}]})");
  auto* target = scene().Find("MissionTarget")->GetComponent<game::MissionOBJ>();
  auto* body = SubObject()->GetComponent<eng::Rigidbody2D>();
  MoveSub({15, -10});
  // Starts 5 units short of the target and drifts in at 6 units a second, so the catch happens
  // with real speed on the body.
  body->SetVelocity({6, 0});
  for (int i = 0; i < 60 && !target->isPulling(); ++i) Step();
  ASSERT_TRUE(target->isPulling());
  // One more frame after the catch, so that the speed read below comes from a frame in which the
  // submarine was already held.
  Step();
  EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
  EXPECT_EQ(Sub()->CurrentSpeed, 0);
  Seconds(1);
  EXPECT_EQ(Sub()->CurrentSpeed, 0) << "still while it waits for the dialogue";
}

TEST_F(MissionObjects, ADeliverTargetIgnoresTheSubmarineAndTakesABuoy) {
  LoadStory(R"({"WhatToDo": "Take"}, {"WorkPiece": "target", "WhatToDo": "Deliver"}, {"WhatToDo": "Take"})",
            R"(, {"id": "target", "template": "templates/missions/mission_object.json", "position": [20, -10],
                 "components": [{"type": "MissionOBJ", "missionOBJ": )" + StepRef(1) + R"(, "timedelay": 0.5}]})");
  // The Deliver step is the middle one, so completing a neighbour by mistake would show in the
  // flags checked at the end.
  Current(1);
  eng::GameObject* target = scene().Find("MissionTarget");
  MoveSub({20, -10});
  // Four times the 0.5 s delay: had the submarine counted as a delivery, the step would be done by
  // now.
  Seconds(2);
  EXPECT_TRUE(stepsDone.empty()) << "the submarine is no buoy";
  EXPECT_TRUE(SubObject()->GetComponent<eng::Rigidbody2D>()->simulated()) << "nor is it caught";
  // The submarine leaves before the buoy appears, so the completion that follows can be due to the
  // buoy alone.
  MoveSub({0, -10});
  Step();
  eng::InstantiatePath("templates/items/buoy.json", {19, -10, 0});
  // The buoy appears within the target's reach; 0.46 s is still inside the delay and 0.52 s is
  // past it.
  Seconds(0.46);
  EXPECT_TRUE(stepsDone.empty());
  Seconds(0.06);
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
  EXPECT_TRUE(StoryStep(1).Deactivate);
  EXPECT_FALSE(StoryStep(0).Deactivate || StoryStep(2).Deactivate);
  EXPECT_FALSE(target->activeSelf());
}

TEST_F(MissionObjects, AMissionObjectWithoutAStepIgnoresItsTrigger) {
  // The component gets no missionOBJ here, while a GetThere step is open that a wrongly matched
  // trigger could complete. Submarine and buoy are both put in reach to try either kind of
  // visitor.
  LoadStory(R"({"WhatToDo": "GetThere"})", R"(, {"template": "templates/missions/mission_object.json", "position": [20, -10]})");
  MoveSub({20, -10});
  eng::InstantiatePath("templates/items/buoy.json", {19, -10, 0});
  Seconds(2);
  EXPECT_TRUE(stepsDone.empty());
  EXPECT_TRUE(scene().Find("MissionTarget")->activeSelf());
  EXPECT_TRUE(Sub()->CanRotate);
}

TEST_F(MissionObjects, ASecondTriggerAreaForwardsToItsMissionObject) {
  LoadStory(R"({"WorkPiece": "target", "WhatToDo": "GetThere"}, {"WhatToDo": "Take"})",
            R"(, {"id": "target", "template": "templates/missions/mission_object.json", "position": [20, -10],
                  "components": [{"type": "MissionOBJ", "missionOBJ": )" + StepRef(0) + R"(, "timedelay": 0.3}]},
                 {"name": "Gate", "position": [0, -30], "components": [
                  {"type": "CircleCollider2D", "isTrigger": true, "radius": 2}, {"type": "MissionColider", "my": "target"}]})");
  Sub()->missionTarget = scene().Find("MissionTarget")->transform();
  // The gate lies about 28 units from the mission object, so the trigger entered here is the
  // gate's and the completion has to come through its "my" reference.
  MoveSub({0, -30});
  Step();
  EXPECT_FALSE(Sub()->missionTarget);
  // With the frame above this is just under the 0.3 s delay, which belongs to the mission object
  // and not to the gate; the next 0.06 s go past it.
  Seconds(0.26);
  EXPECT_TRUE(stepsDone.empty());
  Seconds(0.06);
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
  EXPECT_TRUE(StoryStep(0).Deactivate);
  EXPECT_TRUE(SubObject()->GetComponent<eng::Rigidbody2D>()->simulated()) << "no pull without StopMoving";
}

// The zone is 60 x 30 around (0, -10); the submarine leaves it at x = 40.
TEST_F(MissionObjects, LeavingTheZoneWarnsThreeTimesAndKillsAtSixSecondsUnlessTheSubmarineComesBack) {
  const std::string kWarning = "ПОКИНУЛИ ЗОНУ ЗАДАНИЯ";
  LoadStory(R"({"WhatToDo": "Take"})", R"(, {"template": "templates/missions/mission_zone.json", "position": [0, -10]})");
  // The Ref turns false once the object is destroyed, so the submarine's death can be checked
  // without touching a dangling pointer.
  eng::Ref<eng::GameObject> sub(SubObject());
  MoveSub({40, -10});
  Step();
  const double left = clock;
  // After three seconds the warnings at 0 and 2 s have come, while the one at 4 s is still ahead.
  Seconds(3);
  MoveSub({0, -10});
  Step();
  EXPECT_EQ(warnings, std::vector<std::string>(2, kWarning));
  // This goes to about 7 s after leaving, past the third warning and the death at six, so a
  // countdown still running would show in both checks.
  Seconds(4);
  EXPECT_EQ(warnings.size(), 2u) << "the countdown stopped on the way back";
  EXPECT_TRUE(sub);
  ASSERT_EQ(warnedAt.size(), 2u);
  EXPECT_NEAR(warnedAt[0] - left, 0, 0.03);
  EXPECT_NEAR(warnedAt[1] - left, 2, 0.03);

  warnings.clear();
  warnedAt.clear();
  MoveSub({40, -10});
  Step();
  const double again = clock;
  // Just short of six seconds: all three warnings, at 0, 2 and 4 s, are out and the submarine
  // still lives. The 0.15 s below carry it over the limit.
  Seconds(5.9);
  EXPECT_EQ(warnings.size(), 3u) << "a fresh countdown";
  EXPECT_NEAR(warnedAt.back() - again, 4, 0.03);
  EXPECT_TRUE(sub);
  Seconds(0.15);
  EXPECT_FALSE(sub) << "dead at six seconds";
}

TEST_F(MissionObjects, AZoneNeverEnteredWarnsButKillsNobody) {
  LoadStory(R"({"WhatToDo": "Take"})", R"(, {"template": "templates/missions/mission_zone.json", "position": [0, -10]})",
            {100, -10});
  eng::Ref<eng::GameObject> sub(SubObject());
  // The zone hears the submarine leave without ever having seen it come.
  scene().Find("MissionZone")->GetComponent<game::Mission1>()->OnTriggerExit2D(SubObject()->GetComponent<eng::CapsuleCollider2D>());
  // Longer than the six seconds that kill a submarine which had been inside.
  Seconds(7);
  EXPECT_EQ(warnings.size(), 3u);
  EXPECT_TRUE(sub);
}

TEST_F(MissionObjects, ACameraLookFliesToTheTargetPausesAndComesBackToWhereTheSubmarineWas) {
  LoadStory(R"({"WhatToDo": "LookAT", "VCamera": "cam", "Looktarget": "wreck", "speedOnTarget": 20, "delayPause": 1,
                "speedOnHome": 40})",
            R"(, {"id": "cam", "name": "Camera", "position": [0, -10, -10], "components": [
                  {"type": "VirtualCamera", "follow": "sub", "damping": [0, 0]}, {"type": "CameraMissionOBJ"}]},
                 {"id": "wreck", "name": "Wreck", "position": [30, -20]})",
            {2, -8});
  auto* look = scene().Find("Camera")->GetComponent<game::CameraMissionOBJ>();
  auto* vcam = scene().Find("Camera")->GetComponent<eng::VirtualCamera>();
  eng::Transform* cam = vcam->transform();
  ASSERT_NEAR(cam->position().x, 2, 1e-4) << "following the submarine";
  // The step is tied to the camera in code because the scene's CameraMissionOBJ names none.
  look->missionOBJ = eng::RecordRef<ActionObject>(&StoryStep(0));
  const eng::Vec3 at = SubObject()->transform()->position();
  const double began = clock;
  auto* body = SubObject()->GetComponent<eng::Rigidbody2D>();
  body->SetVelocity({5, 0});
  look->ActivateOBJ(Sub());
  EXPECT_FALSE(vcam->follow);
  EXPECT_FALSE(Sub()->CanRotate);
  EXPECT_FALSE(body->simulated());
  const eng::Vec3 target{30, -20, -10};
  // Home takes x and y from the submarine and keeps the camera's own depth of -10.
  const eng::Vec3 home{at.x, at.y, -10};
  // From (2, -8) to (30, -20) is about 30.46 units: 1.52 s out at 20 a second, and 0.76 s back at
  // 40.
  const double there = eng::Vec3::Distance(home, target) / 20;
  // At 0.05 s before arrival the camera is still about one unit away, beyond the half unit asked
  // for below.
  Seconds(there - 0.05);
  EXPECT_EQ(Sub()->CurrentSpeed, 0) << "held still while the camera looks";
  EXPECT_GT(eng::Vec3::Distance(cam->position(), target), 0.5f);
  Seconds(0.1);
  EXPECT_LT(eng::Vec3::Distance(cam->position(), target), 0.001f) << "there at 20 units a second";
  // Now 0.95 s into the one-second pause. The next 0.2 s lead about 0.15 s into the flight home,
  // some 6 units at 40 a second.
  Seconds(0.9);
  EXPECT_LT(eng::Vec3::Distance(cam->position(), target), 0.001f) << "pausing";
  Seconds(0.2);
  EXPECT_GT(eng::Vec3::Distance(cam->position(), target), 1.0f) << "on the way back";
  EXPECT_TRUE(stepsDone.empty());
  EXPECT_TRUE(look->isLooking());
  // Worked out from the start time and the clock, not from the previous waits, so their rounding
  // to whole frames does not add up; it stops 0.04 s before the expected end.
  Seconds(began + there + 1 + eng::Vec3::Distance(home, target) / 40 - 0.04 - clock);
  EXPECT_TRUE(look->isLooking()) << "flying home at 40 units a second";
  while (look->isLooking() && clock < 10) Step();
  EXPECT_LT(eng::Vec3::Distance(cam->position(), home), 0.001f) << "home is where the submarine was";
  EXPECT_EQ(vcam->follow.Get(), SubObject()->transform()) << "following it again";
  EXPECT_TRUE(Sub()->CanRotate);
  EXPECT_TRUE(body->simulated());
  EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
  EXPECT_TRUE(StoryStep(0).Deactivate);
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
}

TEST_F(MissionObjects, ATorpedoBlastBreaksAGratingAndCompletesItsKillStep) {
  LoadStory(R"({"WorkPiece": "grating", "WhatToDo": "Kill"}, {"WhatToDo": "Take"})",
            R"(, {"id": "grating", "template": "templates/missions/grating.json", "position": [10, -10],
                  "components": [{"type": "FenceGrating", "missionOBJ": )" + StepRef(0) + R"(}]},
                 {"id": "loose", "name": "Loose", "template": "templates/missions/grating.json", "position": [10, -30]})",
            {-20, -10});
  eng::Ref<eng::GameObject> grating(scene().Find("Grating"));
  // Placed 4 units from the grating, with the submarine 26 units behind the torpedo.
  eng::InstantiatePath("templates/weapons/torpedo.json", {6, -10, 0});
  for (int i = 0; i < 30 && stepsDone.empty(); ++i) Step();
  ASSERT_EQ(stepsDone, std::vector<bool>{true}) << "the blast reached it";
  EXPECT_TRUE(StoryStep(0).Deactivate);
  EXPECT_FALSE(StoryStep(1).Deactivate);
  EXPECT_TRUE(grating);
  // The loop stopped at the hit, so these waits run from there: 0.16 s is before the 0.2 s
  // removal, 0.22 s after it.
  Seconds(0.16);
  EXPECT_TRUE(grating);
  Seconds(0.06);
  EXPECT_FALSE(grating) << "gone 0.2 s after the hit";
  int blasts = 0;
  for (eng::GameObject* o : scene().AllObjects()) blasts += o->name == "BossBlast";
  EXPECT_EQ(blasts, 2) << "its spawner played";

  // A grating without a step, and a blast of another kind.
  Current(1);
  // Lies 20 units below the first grating and has no step; its check further down also shows that
  // the torpedo's blast left it alone.
  eng::Ref<eng::GameObject> loose(scene().Find("Loose"));
  eng::GameObject* blast = scene().CreateObject("Blast");
  // This blast is no weapon, just a tagged trigger on a weightless body, so the grating has to
  // react to what it touches and not to a torpedo.
  blast->tag = "Explossion";
  blast->transform()->SetPosition({10, -30, 0});
  blast->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0);
  auto* area = blast->AddComponent<eng::CircleCollider2D>();
  area->isTrigger = true;
  Seconds(0.1);
  EXPECT_TRUE(loose);
  Seconds(0.16);
  EXPECT_FALSE(loose);
  // Still the single entry from the first grating, although step 1 was open when this one broke.
  EXPECT_EQ(stepsDone.size(), 1u) << "it completes nothing";
  EXPECT_FALSE(StoryStep(1).Deactivate);
}

// The grating stands in the sea from the start, its step comes later: broken early it would
// complete whatever step is open and leave its own for ever undone.
TEST_F(MissionObjects, AGratingWhoseStepIsStillAheadStandsFirmUntilItsStepIsOpen) {
  LoadStory(R"({"WhatToDo": "Take"}, {"WorkPiece": "grating", "WhatToDo": "Kill"})",
            R"(, {"id": "grating", "template": "templates/missions/grating.json", "position": [10, -10],
                  "components": [{"type": "FenceGrating", "missionOBJ": )" + StepRef(1) + R"(}]})",
            {-20, -10});
  eng::Ref<eng::GameObject> grating(scene().Find("Grating"));
  eng::InstantiatePath("templates/weapons/torpedo.json", {6, -10, 0});
  // Well beyond both the blast and the 0.2 s removal, so a grating that had merely broken late
  // would be gone.
  Seconds(1.5);
  EXPECT_TRUE(grating) << "the blast leaves it whole";
  EXPECT_TRUE(stepsDone.empty());
  EXPECT_FALSE(StoryStep(0).Deactivate) << "the open step is not done by it";
  EXPECT_FALSE(StoryStep(1).Deactivate);

  Current(1);
  // The same shot again, now with step 1 current, so the different outcome comes from the open
  // step.
  eng::InstantiatePath("templates/weapons/torpedo.json", {6, -10, 0});
  for (int i = 0; i < 30 && stepsDone.empty(); ++i) Step();
  EXPECT_EQ(stepsDone, std::vector<bool>{true});
  EXPECT_TRUE(StoryStep(1).Deactivate);
  Seconds(0.3);
  EXPECT_FALSE(grating) << "broken once its step is open";
}

TEST_F(MissionObjects, AStepReferenceThatDoesNotResolveIsALoadError) {
  struct Case {
    const char* object;
    const char* message;
  };
  // In order: an index past the end of the one-step story, an object id that is not in the scene,
  // and a reference without its record path.
  const Case cases[] = {
      {R"({"template": "templates/missions/mission_object.json", "components": [{"type": "MissionOBJ",
           "missionOBJ": {"object": "missions", "record": "/GameStoryLine/0/actionMissions/0/actionOBJ/3"}}]})",
       "scenes/Sea.json: at /objects/3/components/0/missionOBJ/record: expected the place of a ActionObject in a component "
       "of 'missions'; there is none at '/GameStoryLine/0/actionMissions/0/actionOBJ/3'"},
      {R"({"template": "templates/missions/grating.json", "components": [{"type": "FenceGrating",
           "missionOBJ": {"object": "nobody", "record": "/GameStoryLine/0/actionMissions/0/actionOBJ/0"}}]})",
       "scenes/Sea.json: at /objects/3/components/0/missionOBJ/object: expected an object id of this file; no object has the id 'nobody'"},
      {R"({"components": [{"type": "MotorBoard", "missionOBJ": {"object": "missions"}}]})",
       "scenes/Sea.json: at /objects/3/components/0/missionOBJ: expected a reference to a ActionObject {\"object\": id"},
  };
  for (const Case& c : cases) {
    // Stays empty when the load does not throw; the search below then finds nothing and the case
    // fails.
    std::string error;
    try {
      LoadStory(R"({"WhatToDo": "Kill"})", std::string(", ") + c.object);
    } catch (const eng::DataError& e) {
      error = e.what();
    }
    // Looks for a part of the text, since the expected messages may stop short of the full one, as
    // the third does in mid-sentence.
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

}  // namespace
