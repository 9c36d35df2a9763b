/*
 * Plays dialogue trees through the manager and checks where ContinueDialogue starts, how long a
 * line stays, and what taps, choices, bad numbers and the end of a tree do. The fixture's Shown
 * joins the visible box and its line into one string, and events collects what was raised. Timing
 * is counted in frames, 60 for the one second a line stays. Later tests cover the HUD switches
 * called by name, the release of the submarine and the speaker's name and portrait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/submarine/player_control.h"
#include "missions/story_scene_fixture.h"

namespace {

// One mission whose step waits; the briefing (node 1) is on after the first frame.
class UiManagerTest : public StoryTest {
 protected:
  void SetUp() override {
    StoryTest::SetUp();
    Load({Mission("Первая", R"({"WhatToDo": "GetThere", "StartNodeDialog": -1})")});
  }
  // Runs frames until the line on screen changes; returns how many ran (at most LIMIT).
  int FramesUntilChange(int limit = 200) {
    // The comparison covers box and line together, and an emptied display counts as a change, so
    // this also times the end of a dialogue. If nothing changes it gives -1, which no expected
    // count equals.
    const std::string before = Shown();
    for (int n = 1; n <= limit; ++n) {
      Frames(1);
      if (Shown() != before) return n;
    }
    return -1;
  }
};

TEST_F(UiManagerTest, ContinuingAtANodeShowsItAtOnceAndTheNextOneASecondLater) {
  EXPECT_EQ(Shown(), "NPC: Доброе утро.") << "the manager's briefing at the start";
  Dialogue()->ContinueDialogue(3);
  EXPECT_EQ(Shown(), "NPC: Плыви к бую.");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "NPC: Удачи.");
  // A positive number is a node of the mission's own tree, so the manager must still hold that
  // tree.
  EXPECT_EQ(Dialogue()->Dialogues.Get(), eng::Assets::Load<eng::DialogueTree>("data/dialogue/m.json"));
}

TEST_F(UiManagerTest, ANegativeNumberBeginsThatAdditionalTreeAtItsOwnStart) {
  // The sign picks the list and the size the place in it, counted from 1: -2 is the second
  // additional tree.
  Dialogue()->ContinueDialogue(-2);
  EXPECT_EQ(Shown(), "NPC: Вторая.");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "Player: Принято.");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "") << "the tree's end hides both boxes";
  // Two more seconds show that no timer is left to bring a line back.
  Frames(120);
  EXPECT_EQ(Shown(), "");
  // The end of an additional tree raises nothing, unlike the end of the briefing, which raises
  // OnDeactivateActiveOBJ.
  EXPECT_TRUE(events.empty());
}

TEST_F(UiManagerTest, ATapShowsTheNextLineAtOnceAndThatLineStaysAFullSecond) {
  Dialogue()->ContinueDialogue(3);
  Frames(16);
  Tap("Dialogue", "NPC");  // down at 0.28 s, up at 0.3 s
  EXPECT_EQ(Shown(), "NPC: Удачи.");
  // The tap came 18 frames into the old line. Had that line's timer kept running, the new one
  // would go after 42 frames instead of 60.
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "");
  EXPECT_EQ(events, std::vector<std::string>{"OnDeactivateActiveOBJ false"}) << "node 5 ends the briefing";
}

TEST_F(UiManagerTest, DialoguesOneAfterAnotherEachAdvanceOneNodePerSecond) {
  // The briefing: 1, the player's answer 2 (the second one chosen), 10, then its end.
  EXPECT_EQ(FramesUntilChange(), 60) << "the first line appeared at the start of the first frame";
  EXPECT_EQ(Shown(), "Player: Слушаю.");
  // The choice is an index from 0, so 1 is the second answer. It takes effect when the player's
  // line gives way to the next node.
  Dialogue()->SetPlayerChoice(1);
  EXPECT_EQ(Shown(), "Player: Слушаю.") << "the choice does not redraw";
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "NPC: Отлично!");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "");
  // Then a side conversation and the briefing again, from a node.
  Dialogue()->ContinueDialogue(-1);
  EXPECT_EQ(Shown(), "NPC: Уронили?");
  EXPECT_EQ(FramesUntilChange(), 60);
  // This time node 2 leads on to node 3 and not to 10, so the earlier choice must not carry over
  // into a newly started dialogue.
  Dialogue()->ContinueDialogue(2);
  EXPECT_EQ(Shown(), "Player: Слушаю.");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "NPC: Плыви к бую.");
  // A new dialogue in the middle of one starts its own second.
  Frames(30);
  // The line before had 30 frames left; a timer carried over from it would cut this one to half a
  // second.
  Dialogue()->ContinueDialogue(-2);
  EXPECT_EQ(Shown(), "NPC: Вторая.");
  EXPECT_EQ(FramesUntilChange(), 60);
  EXPECT_EQ(Shown(), "Player: Принято.");
  // One event for the whole sequence: it belongs to the briefing that ran to its end, while the
  // dialogues cut short by another raise none.
  EXPECT_EQ(events, std::vector<std::string>{"OnDeactivateActiveOBJ false"});
}

TEST_F(UiManagerTest, ANumberLeadingNowhereIsLoggedAndOnlyEndsWhatRan) {
  struct Case {
    int number;
    const char* logged;
  } cases[] = {{-3, "no additional dialogue 3 (there are 2)"}, {7, "has no node 7"}};
  for (const Case& c : cases) {
    // Starts a dialogue first, so that the bad number has something to end.
    Dialogue()->ContinueDialogue(3);
    // Opened after the good call, so the count covers the bad number alone.
    eng::LogCapture log;
    Dialogue()->ContinueDialogue(c.number);
    EXPECT_EQ(log.Count(eng::LogLevel::Error, c.logged), 1) << c.number;
    EXPECT_EQ(Shown(), "") << c.number;
    // Longer than a line's second, so a timer left over from node 3 would show its next line here.
    Frames(120);
    EXPECT_EQ(Shown(), "") << c.number;
  }
  engine().NewEmptyScene();
  // The scene has the dialogue object and no missions, so there is no current mission whose tree
  // could hold node 1.
  WriteAsset("scenes/Bare.json", R"({"objects": [{"id": "dialogue", "template": "templates/hud/dialogue.json"}]})");
  engine().LoadSceneNow("Bare");
  eng::LogCapture log;
  Dialogue()->ContinueDialogue(1);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "dialogue node 1 asked with no current mission"), 1);
  EXPECT_EQ(Shown(), "");
}

TEST_F(UiManagerTest, ActionNodesAndButtonsSwitchTheHudOnByName) {
  WriteAsset("scenes/Hud.json", R"({"objects": [
    {"id": "stick", "name": "Stick", "active": false}, {"id": "act", "name": "Act", "active": false},
    {"id": "fire", "name": "Fire", "active": false}, {"id": "dash", "name": "Dash", "active": false},
    {"id": "bag", "name": "Bag"},
    {"id": "close", "name": "Close", "components": [{"type": "RectTransform"},
     {"type": "Button", "onClick": [{"target": "bag", "component": "GameObject", "method": "SetActive", "argument": false}]}]},
    {"id": "dialogue", "template": "templates/hud/dialogue.json", "components": [{"type": "UI_Manager",
     "Joystick": "stick", "ActionButton": "act", "Fire1Button": "fire", "DashBoard": "dash", "Inventary": "bag",
     "hideInventory": "close"}]}]})");
  engine().LoadSceneNow("Hud");
  const eng::TypeInfo* type = eng::TypeRegistry::Find("UI_Manager");
  // Calls a manager method through the type registry by its name, with a dummy 0 for those that
  // take an argument. The ASSERT leaves just the lambda: a missing method fails the test, but the
  // checks after the call still run.
  auto call = [&](const char* method) {
    const eng::MethodInfo* m = type->FindMethod(method);
    ASSERT_NE(m, nullptr) << method;
    const eng::Json anything = 0;
    m->call(type->componentOwner(Dialogue()), m->takesArgument ? &anything : nullptr);
  };
  struct Case {
    const char* method;
    const char* shows;
  } cases[] = {{"ActivationJoystick", "Stick"}, {"ActivateActionButton", "Act"}, {"ActivateFire1Button", "Fire"},
               {"ActivateDashBoard", "Dash"}};
  for (const Case& c : cases) {
    // Find passes over inactive objects, so going from null to an object means the piece was
    // switched on.
    EXPECT_EQ(scene().Find(c.shows), nullptr) << c.method;
    call(c.method);
    EXPECT_NE(scene().Find(c.shows), nullptr) << c.method;
  }
  // The loop has already switched Act on; it is turned off again so that the next check proves
  // something.
  scene().Find("Act")->SetActive(false);
  call("ActionButtonExecute");
  EXPECT_NE(scene().Find("Act"), nullptr);
  call("HideInventary");
  EXPECT_EQ(scene().Find("Bag"), nullptr) << "the close button's actions ran";
  call("ActivateFirstMission");
  // Also shows that none of the switches above raised an event.
  EXPECT_EQ(events, std::vector<std::string>{"OnMission_1 MissionTerritory1"});
}

TEST_F(UiManagerTest, EndingADialogueFreesTheSubmarineWhenThereIsOne) {
  Dialogue()->EndDialogue();
  EXPECT_EQ(events, std::vector<std::string>{"OnDeactivateActiveOBJ false"}) << "no submarine: only the event";

  Load({Mission("Первая", R"({"WhatToDo": "GetThere", "StartNodeDialog": -1})")}, "", Sub());
  auto* sub = scene().Find("Sub")->GetComponent<game::PlayerControl>();
  auto* body = scene().Find("Sub")->GetComponent<eng::Rigidbody2D>();
  // Each value is set to the opposite of what the end of a dialogue should leave, otherwise the
  // checks would pass without any effect.
  body->SetVelocity({3, 1});
  body->SetSimulated(false);
  sub->CanRotate = false;
  Dialogue()->EndDialogue();
  EXPECT_TRUE(sub->CanRotate);
  EXPECT_TRUE(body->simulated());
  EXPECT_EQ(body->velocity(), eng::Vec2(0, 0));
}

TEST_F(UiManagerTest, TheSpeakersNameAndPortraitShowAboveTheLine) {
  // Both lambdas look the labels up on each call, so they read what is shown at that moment.
  auto name = [&] { return Child("Dialogue", "NPC/Name")->GetComponent<eng::Text>()->text; };
  auto face = [&] { return Child("Dialogue", "NPC/Face")->GetComponent<eng::Image>()->sprite.path; };
  EXPECT_EQ(name(), "Начальник порта");
  EXPECT_EQ(face(), "art/hud/portrait_harbour_master.svg");
  // Node 10 has another speaker within the same tree, while -1 below changes the tree as well.
  Dialogue()->ContinueDialogue(10);
  EXPECT_EQ(name(), "Учёная");
  EXPECT_EQ(face(), "art/hud/portrait_scientist.svg");
  Dialogue()->ContinueDialogue(-1);
  EXPECT_EQ(face(), "art/hud/portrait_radio_operator.svg");
}

}  // namespace
