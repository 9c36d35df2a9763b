/*
 * Runs a mission manager in a small story scene and checks how step events and dialogue endings
 * carry a chapter forward. Missions are written as JSON, the scene is loaded, and events or
 * passing frames drive it; the outcome is read from the shown dialogue, the panels, the unlocked
 * cells and the recorded events. To finish a step, a test sets its Deactivate and then publishes
 * "OnDeactivateActiveOBJ" with true, while the end of a dialogue publishes it with false and
 * activates the open step. The last tests cover stories that must fail to load.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/data_error.h"
#include "game/creatures/motor_board.h"
#include "game/missions/camera_mission_obj.h"
#include "game/missions/mission_obj.h"
#include "game/submarine/player_control.h"
#include "missions/story_scene_fixture.h"

namespace {

using MissionManagerTest = StoryTest;

// A step of the mission: node NODE, unlocking cell CELL (-1: none), and more fields.
std::string StepJson(int node, int cell, const std::string& more = "") {
  std::string s = R"({"WhatToDo": "GetThere", "StartNodeDialog": )" + std::to_string(node);
  // Cell 0 is a real cell, so only a negative number leaves out both fields.
  if (cell >= 0) s += R"(, "FromGenerator": true, "_choiceCell_id": )" + std::to_string(cell);
  // The extra fields are pasted in as they are, so they must begin with a comma, as in R"(,
  // "WorkPiece": "boat")".
  return s + more + "}";
}

TEST_F(MissionManagerTest, TheBriefingOfTheCurrentMissionBeginsAtItsStartNode) {
  // The 3 is the mission's start node. Missions written without it begin at "Доброе утро."
  // instead, so the line checked next can only come from that node.
  Load({Mission("Первая", StepJson(-1, 0), 3)});
  EXPECT_EQ(Shown(), "NPC: Плыви к бую.");
  EXPECT_EQ(Dialogue()->Dialogues.Get(), eng::Assets::Load<eng::DialogueTree>("data/dialogue/m.json"));
  EXPECT_FALSE(Unlocked(0)) << "the step waits for the briefing's end";
  // Enough frames for the briefing to run out; its end publishes the event recorded below.
  Frames(125);
  EXPECT_EQ(events, std::vector<std::string>{"OnDeactivateActiveOBJ false"});
  EXPECT_TRUE(Unlocked(0)) << "the briefing's end activated the step, unlocking its cell with no work piece yet";
  // "OnMissionStart" (the information panel's button) briefs the mission again.
  auto start = eng::EventBus::CreateEvent("OnMissionStart");
  eng::EventBus::Trigger(*start);
  EXPECT_EQ(Shown(), "NPC: Плыви к бую.");
}

TEST_F(MissionManagerTest, TheLastStepWithoutANodeShowsTheMissionsPanelThenActivatesTheNextMission) {
  Load({Mission("Первая", StepJson(-1, 0)), Mission("Вторая", StepJson(-1, 2, R"(, "WorkPiece": "boat")"))}, "",
       Sub() + R"(, {"id": "boat", "name": "Boat", "components": [{"type": "MotorBoard"}]})");
  // Marked as done before the event goes out. The step's node is -1, so no dialogue follows and
  // the same event completes the mission and moves on to the next one.
  Step(0, 0).Deactivate = true;
  Done(true);
  EXPECT_TRUE(PanelShown("MissionComplete"));
  EXPECT_EQ(PanelText("MissionComplete"), "Вы завершили миссию: Первая");
  EXPECT_FALSE(PanelShown("ChapterEnd"));
  EXPECT_TRUE(Unlocked(2));
  EXPECT_TRUE(scene().Find("Boat")->GetComponent<game::MotorBoard>()->start);
  // The work piece of the newly activated step also becomes the target that the submarine is
  // pointed at.
  EXPECT_EQ(scene().Find("Sub")->GetComponent<game::PlayerControl>()->missionTarget.Get(), scene().Find("Boat")->transform());
  // There is no "OnDeactivateActiveOBJ false" in the list: no dialogue had to end before the next
  // mission's step was activated.
  EXPECT_EQ(events, (std::vector<std::string>{"OnDeactivateActiveOBJ true", "OnMissionComplete"}));
  EXPECT_EQ(Manager()->CurrentMission(), 1);
}

TEST_F(MissionManagerTest, AStepWithANodeContinuesTheDialogueAndTheNextStepWaitsForItsEnd) {
  // A pick-up publishes without "gameItems": the declared default, true.
  for (bool pickUp : {false, true}) {
    // The story is loaded anew in each round, since the first one leaves the step done; the exact
    // event list below also needs a fresh record. Node 10 is the dialogue that follows step 0, and
    // cell 1 belongs to step 1.
    Load({Mission("Первая", StepJson(10, -1) + ", " + StepJson(-1, 1))});
    Step(0, 0).Deactivate = true;
    auto e = eng::EventBus::CreateEvent("OnDeactivateActiveOBJ");
    // One round sets the parameter and the other leaves it out. Both must record "true", which
    // shows that the declared default reaches the subscribers.
    eng::EventBus::Trigger(pickUp ? *e : e->SetBool("gameItems", true));
    EXPECT_EQ(Shown(), "NPC: Отлично!") << pickUp;
    EXPECT_FALSE(Unlocked(1)) << pickUp;
    // The follow-up dialogue ends within these frames and publishes the event with false, the
    // second entry of the list below.
    Frames(60);
    EXPECT_EQ(Shown(), "") << pickUp;
    EXPECT_EQ(events, (std::vector<std::string>{"OnDeactivateActiveOBJ true", "OnDeactivateActiveOBJ false"}))
        << pickUp;
    EXPECT_TRUE(Unlocked(1)) << "the dialogue's end activated the next step";
    EXPECT_FALSE(PanelShown("MissionComplete"));
  }
}

TEST_F(MissionManagerTest, ADialogueEndingWhileTheStepIsOpenActivatesThatStepAgain) {
  // Step 0 previews step 1 through "preViOBJ", and step 1 names cell 2, so activating step 0
  // unlocks cells 0 and 2. Cell 1 belongs to neither step and has to stay locked. Step 0 also has
  // node 10, which must not play while the step is still open.
  Load({Mission("Первая", StepJson(10, 0, R"(, "PreViewObjects": true, "preViOBJ": 1)") + ", " +
                              R"({"WhatToDo": "Take", "StartNodeDialog": -1, "_choiceCell_id": 2})")});
  for (int time = 0; time < 2; ++time) {
    Done(false);
    EXPECT_TRUE(Unlocked(0)) << time;
    EXPECT_TRUE(Unlocked(2)) << "the cell of the step shown in advance";
    EXPECT_FALSE(Unlocked(1));
    EXPECT_EQ(Manager()->CurrentActiveOBJ(), 0);
    EXPECT_EQ(Shown(), "NPC: Доброе утро.") << "no dialogue continues: the briefing runs on";
    // The flags live in the shared cell table and would stay set, so they are cleared to let the
    // second pass prove that the event unlocks the cells again.
    for (int cell : {0, 2}) eng::Assets::Load<game::GameCell>("data/cells.json")->gameCell[cell].CanShowStoryObject = false;
  }
}

TEST_F(MissionManagerTest, TheChaptersLastStepShowsBothPanelsAndActivatesNothing) {
  Load({Mission("Первая", StepJson(-1, 0)), Mission("Последняя", StepJson(-1, 1))});
  Step(0, 0).Deactivate = true;
  Done(true);
  // Drops the events of the first mission, so that the list below holds only those of the
  // chapter's last step.
  events.clear();
  Step(1, 0).Deactivate = true;
  Done(true);
  EXPECT_EQ(PanelText("MissionComplete"), "Вы завершили миссию: Последняя");
  EXPECT_TRUE(PanelShown("ChapterEnd"));
  EXPECT_EQ(PanelText("ChapterEnd"), "Вы завершили эту главу");
  EXPECT_EQ(PanelText("ChapterEnd", "Title"), "Глава завершена");
  EXPECT_EQ(events, (std::vector<std::string>{"OnDeactivateActiveOBJ true", "OnMissionComplete"}));
  // Closed with its cross, it comes back with every later step event; the mission is not announced again.
  Tap("MissionPanels", "ChapterEnd/Close");
  EXPECT_FALSE(PanelShown("ChapterEnd"));
  Done(false);
  EXPECT_TRUE(PanelShown("ChapterEnd"));
  // Two events from finishing the last step and one from Done(false) make three; a repeated
  // "OnMissionComplete" would make four.
  EXPECT_EQ(events.size(), 3u);
  // With the chapter finished there is no current step, so callers must be ready for null.
  EXPECT_EQ(Manager()->CurrentStep(), nullptr);
}

TEST_F(MissionManagerTest, ActivatingAStepWakesItsWorkPieceOrRunsItsCameraLook) {
  const std::string world = Sub() + R"(,
    {"id": "ring", "name": "Ring", "active": false},
    {"id": "target", "name": "Target", "components": [{"type": "MissionOBJ", "ActivateObjects": ["ring"]}]},
    {"id": "grate", "name": "Grate", "components": [{"type": "FenceGrating"}]},
    {"id": "buoyTarget", "name": "BuoyTarget", "components": [{"type": "MissionOBJ", "ActivateObjects": ["ring"]}]},
    {"id": "cam", "name": "Cam", "components": [{"type": "VirtualCamera", "follow": "sub"}, {"type": "CameraMissionOBJ"}]},
    {"id": "bareCam", "name": "BareCam", "components": [{"type": "VirtualCamera", "follow": "sub"}]},
    {"id": "far", "name": "Far", "position": [40, -20]})";
  // An empty pointedAt means that the submarine has no mission target.
  struct Case {
    std::string step, pointedAt;
    bool ringShown, looking;
  };
  // A MissionOBJ work piece shows its ring and becomes the target, while the grate only becomes
  // the target. In a look step the camera runs instead, so the same work piece neither shows its
  // ring nor is pointed at. The last camera has no CameraMissionOBJ, so nothing happens at all,
  // and cell 0 stays locked although the step names it.
  const Case cases[] = {
      {R"({"WhatToDo": "GetThere", "StartNodeDialog": -1, "WorkPiece": "target"})", "Target", true, false},
      {R"({"WhatToDo": "Kill", "StartNodeDialog": -1, "WorkPiece": "grate"})", "Grate", false, false},
      {R"({"WhatToDo": "LookAT", "StartNodeDialog": -1, "WorkPiece": "target", "VCamera": "cam", "Looktarget": "far",
           "speedOnTarget": 10, "speedOnHome": 10})",
       "", false, true},
      {R"({"WhatToDo": "LookAT", "StartNodeDialog": -1, "VCamera": "bareCam", "FromGenerator": true, "_choiceCell_id": 0})",
       "", false, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new scene, because a ring shown by one case would still be shown in the
    // next.
    Load({Mission("Первая", c.step)}, "", world);
    Done(false);
    eng::Transform* target = scene().Find("Sub")->GetComponent<game::PlayerControl>()->missionTarget.Get();
    EXPECT_EQ(target ? target->gameObject()->name : "", c.pointedAt) << c.step;
    // The ring exists in the scene from the start but is inactive; the lookup yields it only once
    // it has been activated, so a null result means hidden.
    EXPECT_EQ(scene().Find("Ring") != nullptr, c.ringShown) << c.step;
    EXPECT_EQ(scene().Find("Cam")->GetComponent<game::CameraMissionOBJ>()->isLooking(), c.looking) << c.step;
    EXPECT_FALSE(Unlocked(0)) << "a look step unlocks nothing, even with no camera look to run";
  }
  // Taking the item of a Deliver step shows the mission object of its Looktarget.
  Load({Mission("Первая", R"({"WhatToDo": "Deliver", "StartNodeDialog": -1, "Looktarget": "buoyTarget"})")}, "", world);
  // No step event is sent here after loading, so it is this event alone that shows the ring and
  // sets the target.
  auto show = eng::EventBus::CreateEvent("OnShowMissionTarget");
  eng::EventBus::Trigger(*show);
  EXPECT_NE(scene().Find("Ring"), nullptr);
  EXPECT_EQ(scene().Find("Sub")->GetComponent<game::PlayerControl>()->missionTarget.Get(),
            scene().Find("BuoyTarget")->transform());
}

TEST_F(MissionManagerTest, AFailureOnlyShowsItsPanel) {
  Load({Mission("Первая", StepJson(-1, 0))});
  auto e = eng::EventBus::CreateEvent("OnMissionFailed");
  // "MissionName" becomes the panel's title and "Reason" its text.
  eng::EventBus::Trigger(e->SetString("MissionName", "Первая").SetString("Reason", "Буй утонул"));
  EXPECT_TRUE(PanelShown("MissionFailed"));
  EXPECT_EQ(PanelText("MissionFailed", "Title"), "Первая");
  EXPECT_EQ(PanelText("MissionFailed"), "Буй утонул");
  // The step was not activated by the failure, and the briefing is still on its first line.
  EXPECT_FALSE(Unlocked(0));
  EXPECT_EQ(Shown(), "NPC: Доброе утро.");
}

TEST_F(MissionManagerTest, ASecondManagerRemovesItsOwnObjectAndTheFirstPlaysOn) {
  Load({Mission("Первая", StepJson(-1, 0))}, "",
       R"(, {"name": "Second", "components": [{"type": "MissionManager", "GameStoryLine": [{"actionMissions": [{"actionOBJ": []}]}]}]})");
  game::MissionManager* first = scene().Find("Missions")->GetComponent<game::MissionManager>();
  EXPECT_EQ(Manager(), first);
  EXPECT_EQ(scene().Find("Second"), nullptr);
  // A second manager that went away without unsubscribing would make this three.
  EXPECT_EQ(eng::EventBus::SubscriberCount("OnDeactivateActiveOBJ"), 2) << "the first manager and the test's recorder";
  Done(false);
  EXPECT_TRUE(Unlocked(0));
  EXPECT_FALSE(PanelShown("ChapterEnd")) << "the second one's empty chapter plays nowhere";
}

TEST_F(MissionManagerTest, AnIndexThatDesignatesNothingIsALoadErrorAtItsPlace) {
  // The fields manager and chapter hold extra JSON for those two objects, each starting with a
  // comma. The chapter's comes last with an empty default, so that only the row needing it has to
  // give it.
  struct Case {
    std::vector<std::string> missions;
    std::string manager, message;
    std::string chapter = {};
  };
  // The place counts from zero: the first component of the third object of the scene. It changes
  // if the objects written before the manager do.
  const std::string at = "scenes/Story.json: at /objects/2/components/0/";
  // Most bad values lie just outside their range: cell 3 where 0 to 2 exist, chapter 1 where there
  // is only chapter 0. "CurrentMission" may equal the number of missions, meaning all done, so one
  // mission allows 0 and 1. "preViOBJ" 0 is a valid index but still fails, because the step it
  // names has no cell.
  const Case cases[] = {
      {{Mission("M", StepJson(-1, 0))}, R"(, "CurrentChamber": 1)",
       at + "CurrentChamber: expected the index of a chapter of GameStoryLine (0 to 0), found an integer 1"},
      {{Mission("M", StepJson(-1, 0))}, R"(, "CurrentChamber": -1)", at + "CurrentChamber"},
      {{R"({"currentActiveOBJ": 2, "actionOBJ": [{"StartNodeDialog": -1}]})"}, "",
       at + "GameStoryLine/0/actionMissions/0/currentActiveOBJ: expected the index of a step of the mission"},
      {{Mission("M", StepJson(-1, 3))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/_choiceCell_id: expected the index of a cell of "
            "data/cells.json (0 to 2), found an integer 3"},
      {{Mission("M", StepJson(-1, -1, R"(, "FromGenerator": true)"))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/_choiceCell_id"},
      {{Mission("M", StepJson(-1, -1, R"(, "PreViewObjects": true, "preViOBJ": 1)"))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/preViOBJ: expected the index of a step of the mission (0 to 0)"},
      {{Mission("M", StepJson(-1, -1, R"(, "PreViewObjects": true, "preViOBJ": 0)"))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/preViOBJ: expected a step whose _choiceCell_id is the index"},
      {{Mission("M", StepJson(-1, 0), 6)}, "",
       at + "GameStoryLine/0/actionMissions/0/StartNodeDialog: expected a node of data/dialogue/m.json; it has no node 6"},
      {{Mission("M", StepJson(12, 0))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/StartNodeDialog: expected -1 (none) or a node of data/dialogue/m.json"},
      {{Mission("M", StepJson(-3, 0))}, "",
       at + "GameStoryLine/0/actionMissions/0/actionOBJ/0/StartNodeDialog: expected -1 (none) or a node number (0 or more) "
            "or an additional dialogue from -1 to -2, found an integer -3"},
      {{R"({"actionOBJ": []})"}, "", at + "GameStoryLine/0/CurrentMission: expected the index of a mission of the chapter, or their number when all are "
            "done (0 to 1), found an integer 3",
       R"(, "CurrentMission": 3)"},
  };
  for (const Case& c : cases) {
    Write(c.missions, c.manager, "", c.chapter);
    try {
      // Loading has to throw at this call; reaching the next line means that the bad index was
      // accepted.
      engine().LoadSceneNow("Story");
      ADD_FAILURE() << c.message;
    } catch (const eng::DataError& e) {
      // Only a part of the text is compared, since some rows give just the place and others the
      // start of the explanation.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST_F(MissionManagerTest, ADialogueCallToATreeThatIsNotThereIsALoadErrorInTheTree) {
  // The error names /nodes/1, the position in the array counted from zero, which is the node whose
  // id is 2.
  WriteAsset("data/dialogue/calls.json", R"({"type": "DialogueTree", "start": 1, "nodes": [
    {"id": 1, "speaker": "Радист", "comments": ["Ещё?"], "next": 2},
    {"id": 2, "actions": [{"component": "UI_Manager", "method": "ContinueDialogue", "argument": -4}]}]})");
  // The mission has no steps and its start node exists, so the bad argument inside the tree is the
  // only fault intended here.
  Write({R"({"currentDialoge": "data/dialogue/calls.json", "StartNodeDialog": 1, "actionOBJ": []})"});
  try {
    engine().LoadSceneNow("Story");
    ADD_FAILURE();
  } catch (const eng::DataError& e) {
    EXPECT_NE(std::string(e.what()).find("data/dialogue/calls.json: at /nodes/1/actions/0/argument: expected a node number "
                                         "(0 or more) or an additional dialogue from -1 to -2, found an integer -4"),
              std::string::npos)
        << e.what();
    // The same message also names the field of the scene that refers to the tree, so that the
    // story using it can be found.
    EXPECT_NE(std::string(e.what()).find("named at scenes/Story.json /objects/2/components/0/GameStoryLine/0/"
                                         "actionMissions/0/currentDialoge"),
              std::string::npos)
        << e.what();
  }
}

}  // namespace
