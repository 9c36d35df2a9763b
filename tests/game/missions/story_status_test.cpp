/*
 * Checks how missions and chapters work out their own progress from the Deactivate flags of their
 * steps, and how a story line is read from data. The first tests build missions in memory and call
 * UpdateStatus directly, without a scene or a manager. The fixture listens for OnMissionComplete
 * and notes which mission the chapter calls current at that moment. The last test goes through
 * asset and scene files, covering step lookup, defaults and the link from a step to a scene
 * object.
 */
#include <gtest/gtest.h>

#include "engine/data/data_asset.h"
#include "engine/events/event_bus.h"
#include "game/missions/chapter.h"
#include "game/missions/mission_manager.h"
#include "game/missions/mission_status.h"
#include "support/engine_fixture.h"

namespace {

using game::ActionObject;
using game::Chapter;
using game::Mission;
using game::TypeOfAction;

// One step per flag, in order. Progress fields keep their defaults, so UpdateStatus has to derive
// them: {true, false, true} should give current step 1.
Mission MissionWith(std::vector<bool> done) {
  Mission m;
  for (bool d : done) {
    m.actionOBJ.emplace_back(nullptr, TypeOfAction::Take);
    m.actionOBJ.back().Deactivate = d;
  }
  return m;
}

class StoryStatus : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::EventBus::Reset();
    CopyAsset("data/events.json");
    // The definitions are read from the file copied just above, so the copy has to come first.
    eng::EventBus::LoadDefinitions();
    eng::EventBus::Subscribe("OnMissionComplete", [this](eng::GameEvent&) {
      // Read while the event is being delivered, which shows whether the chapter moves on before
      // or after announcing. A test must set the pointer before UpdateStatus, or -1 is recorded.
      announced.push_back(chapter ? chapter->CurrentMission : -1);
    });
  }
  void TearDown() override {
    eng::EventBus::Reset();
    EngineTest::TearDown();
  }
  Chapter* chapter = nullptr;
  std::vector<int> announced;  // CurrentMission at each "OnMissionComplete"
};

TEST(MissionStatus, CurrentStepIsTheFirstNotDone) {
  struct Case {
    std::vector<bool> done;
    int current;
    bool completed;
  };
  // When everything is done the index equals the number of steps, one past the last; an empty
  // mission gives 0 and counts as complete.
  const Case cases[] = {
      {{}, 0, true},
      {{false, false}, 0, false},
      {{true, false, true}, 1, false},  // a later step done out of order does not move past the open one
      {{true, true}, 2, true},
  };
  for (const Case& c : cases) {
    Mission m = MissionWith(c.done);
    m.UpdateStatus();
    EXPECT_EQ(m.currentActiveOBJ, c.current) << ::testing::PrintToString(c.done);
    EXPECT_EQ(m.Completed, c.completed) << ::testing::PrintToString(c.done);
  }
}

TEST_F(StoryStatus, AMissionDoneBeforeTheFirstUpdateIsAnnouncedOnce) {
  Chapter c;
  chapter = &c;
  c.actionMissions = {MissionWith({true, true})};
  c.UpdateStatus();
  // The second call must not announce again, because the mission is already marked Completed.
  c.UpdateStatus();
  EXPECT_EQ(announced, std::vector<int>{0});
  EXPECT_TRUE(c.Completed);
  EXPECT_EQ(c.CurrentMission, 1);
}

TEST_F(StoryStatus, TheLastStepOfTheThirdMissionCompletesTheChapter) {
  Chapter c;
  chapter = &c;
  c.actionMissions = {MissionWith({true}), MissionWith({true}), MissionWith({true, false})};
  // Marks the first two as finished earlier, so the update has to walk past them to mission 2
  // without an event.
  c.actionMissions[0].Completed = c.actionMissions[1].Completed = true;
  c.UpdateStatus();
  EXPECT_EQ(c.CurrentMission, 2);
  EXPECT_FALSE(c.Completed);
  EXPECT_TRUE(announced.empty()) << "missions already marked complete are passed over silently";
  c.actionMissions[2].actionOBJ[1].Deactivate = true;
  c.UpdateStatus();
  EXPECT_EQ(announced, std::vector<int>{2}) << "CurrentMission names the mission during delivery";
  EXPECT_EQ(c.CurrentMission, 3);
  EXPECT_TRUE(c.Completed);
}

TEST_F(StoryStatus, AnEmptyChapterIsComplete) {
  Chapter c;
  chapter = &c;
  c.UpdateStatus();
  EXPECT_TRUE(c.Completed);
  EXPECT_EQ(c.CurrentMission, 0);
  EXPECT_TRUE(announced.empty());
}

TEST_F(StoryStatus, AStoryLineReadsFromDataWithWorkPiecesByObjectId) {
  Forget();
  WriteAsset("data/story.json", R"({"type": "MissionStatus", "GameStoryLine": [{"ChName": "Бухта",
    "actionMissions": [{"Name": "Первая", "actionOBJ": [{"WhatToDo": "Kill", "_choiceCell_id": 3}, {"WhatToDo": 5}]}]}]})");
  auto* story = eng::Assets::Load<game::MissionStatus>("data/story.json");
  // Arguments are chapter, mission and step, counted from 0. The step found here gave WhatToDo as
  // the number 5, so values are accepted by number as well as by name.
  ActionObject* step = game::FindStep(story->GameStoryLine, 0, 0, 1);
  ASSERT_TRUE(step);
  EXPECT_EQ(step->WhatToDo, TypeOfAction::LookAT);
  EXPECT_EQ(story->GameStoryLine[0].actionMissions[0].actionOBJ[0]._choiceCell_id, 3);
  EXPECT_EQ(story->GameStoryLine[0].actionMissions[0].actionOBJ[1]._choiceMonstr_id, -1);
  // A mission index past the end and a negative step index both give null instead of reading
  // outside the vectors.
  EXPECT_FALSE(game::FindStep(story->GameStoryLine, 0, 1, 0));
  EXPECT_FALSE(game::FindStep(story->GameStoryLine, 0, 0, -1));

  WriteAsset("scenes/Story.json", R"({"objects": [
    {"id": "grate", "name": "Grate"},
    {"name": "Missions", "components": [{"type": "MissionManager", "GameStory": "data/story.json",
     "GameStoryLine": [{"actionMissions": [{"actionOBJ": [{"WorkPiece": "grate", "WhatToDo": "Kill"}]}]}]}]}]})");
  engine().LoadSceneNow("Story");
  game::MissionManager* manager = game::MissionManager::Instance;
  ASSERT_TRUE(manager);
  // The step in data/story.json has no WorkPiece, so this also shows that the manager holds the
  // line written in the scene.
  EXPECT_EQ(manager->GameStoryLine[0].actionMissions[0].actionOBJ[0].WorkPiece.Get(), scene().Find("Grate"));
  engine().NewEmptyScene();
  EXPECT_EQ(game::MissionManager::Instance, nullptr);
  Forget();
}

}  // namespace
