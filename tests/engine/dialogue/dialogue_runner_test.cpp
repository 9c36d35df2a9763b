/*
 * Loads dialogue trees from JSON and walks them with a DialogueRunner. The fixture writes one
 * tree, puts a component in the scene for its actions to call, and records the node numbers passed
 * to the node and end handlers; the walking tests compare those records with the runner's current
 * node. A node with comments waits for Next, while a node with actions runs them and moves on at
 * once. The last two tests load broken trees, first directly and then through a scene, and check
 * the file, place and reason in the error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/dialogue/dialogue_runner.h"
#include "engine/dialogue/dialogue_tree.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// The target of the tree's actions. Each method records its name, so a test can check which calls
// arrived and in what order.
class Briefing : public Component {
 public:
  std::vector<std::string> calls;
  // Left null on a Briefing made outside SetUp; Quit then records the call without stopping
  // anything.
  DialogueRunner* runner = nullptr;
  void ShowJoystick() { calls.push_back("ShowJoystick"); }
  // Keeps the argument in the record, so "Mark 7" proves that the number in the tree reached the
  // method.
  void Mark(int n) { calls.push_back("Mark " + std::to_string(n)); }
  // Stops the runner from inside an action that the same runner is carrying out, so the runner has
  // to notice the stop when the call returns.
  void Quit() {
    calls.push_back("Quit");
    if (runner) runner->Stop();
  }
};
// A tree can name just what is registered here: loading an action with the method "Fly" fails,
// because no such name is listed.
SHEEP_COMPONENT(Briefing, [](TypeBuilder<Briefing>& t) {
  t.Method("ShowJoystick", &Briefing::ShowJoystick);
  t.Method("Mark", &Briefing::Mark);
  t.Method("Quit", &Briefing::Quit);
});

// Plays a tree that a scene names, as the game's dialogue manager does.
class Teller : public Component {
 public:
  // The registered key "tree" lets a scene name a dialogue file, which makes loading the scene
  // load the tree too.
  AssetRef<DialogueTree> tree;
};
SHEEP_COMPONENT(Teller, [](TypeBuilder<Teller>& t) { t.Field("tree", &Teller::tree); });

// The walk goes from 1 to 2, where "Yes" leads to 3 and "No" to 5; both of those link to 4, which
// has no "next" and so ends the dialogue. No link leads to 9, so it takes a jump to get there.
// Links use the ids, not positions in the array.
constexpr const char* kTree = R"({"type": "DialogueTree", "start": 1, "nodes": [
  {"id": 1, "speaker": "Captain", "comments": ["Ready?"], "next": 2},
  {"id": 2, "player": true, "comments": ["Yes", "No"], "next": [3, 5]},
  {"id": 3, "actions": [{"component": "Briefing", "method": "ShowJoystick"},
                        {"component": "Briefing", "method": "Mark", "argument": 7}], "next": 4},
  {"id": 4, "speaker": "Captain", "comments": ["Off you go."]},
  {"id": 5, "actions": [{"component": "Briefing", "method": "Quit"}], "next": 4},
  {"id": 9, "speaker": "Diver", "comments": ["Aside."], "next": 4}
]})";

class Dialogue : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteAsset("data/dialogue/t.json", kTree);
    tree = Assets::Load<DialogueTree>("data/dialogue/t.json");
    // The runner is not told about this object. Actions name a component type, and the runner
    // finds this instance in the scene.
    briefing = scene().CreateObject("Briefing")->AddComponent<Briefing>();
    briefing->runner = &runner;
    runner.AddNodeHandler([this](const DialogueNodeData& d) { shown.push_back(d.node); });
    runner.AddEndHandler([this](const DialogueNodeData& d) { ends.push_back(d.node); });
  }
  // The load error of TEXT as a dialogue tree.
  std::string LoadError(const std::string& text) {
    // Forget runs before the file is rewritten, since each case reuses one path with different
    // text.
    Forget();
    WriteAsset("data/dialogue/bad.json", text);
    try {
      Assets::Load<DialogueTree>("data/dialogue/bad.json");
    } catch (const DataError& e) {
      return e.what();
    }
    // Matches none of the expected texts, so a broken tree that loads fails the checks and shows
    // up plainly in their output.
    return "(loaded)";
  }

  DialogueTree* tree = nullptr;
  Briefing* briefing = nullptr;
  DialogueRunner runner;
  // Action nodes do not appear in shown, because the node handler hears of nodes that wait for the
  // player.
  std::vector<int> shown, ends;
};

TEST_F(Dialogue, WalksFromTheStartThroughAnAnswerAndItsActionsToOneEnd) {
  runner.Begin(*tree);
  ASSERT_TRUE(runner.Running());
  EXPECT_EQ(runner.Current().node, 1);
  EXPECT_FALSE(runner.Current().isPlayer);
  EXPECT_EQ(runner.Current().speaker, "Captain");
  EXPECT_EQ(runner.Current().comments, std::vector<std::string>{"Ready?"});

  runner.Next();
  EXPECT_EQ(runner.Current().node, 2);
  EXPECT_TRUE(runner.Current().isPlayer);
  // The choice starts at 0, so a Next without SetCommentIndex takes the first answer.
  EXPECT_EQ(runner.Current().commentIndex, 0);
  EXPECT_EQ(runner.Current().comments.size(), 2u);

  runner.Next();  // "Yes": the actions run in order and the walk goes on at once
  EXPECT_EQ(briefing->calls, (std::vector<std::string>{"ShowJoystick", "Mark 7"}));
  // Node 3 is passed through within the one Next call: it is never current here and is missing
  // from shown.
  EXPECT_EQ(runner.Current().node, 4);
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 4}));
  // Arriving at the last line is not yet the end; it takes one more Next to leave it.
  EXPECT_TRUE(ends.empty());

  runner.Next();
  // The dialogue is already over, so this call must change nothing: ends still holds a single 4.
  runner.Next();
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(ends, std::vector<int>{4}) << "the end is reported once, with the last line";
  // The last node stays readable after the end.
  EXPECT_EQ(runner.Current().node, 4);
}

TEST_F(Dialogue, TheChosenAnswerPicksItsLinkAndAnActionMayStopTheWalk) {
  runner.Begin(*tree);
  runner.Next();
  // Index 1 is "No", and the link at the same index in "next" is 5.
  runner.SetCommentIndex(1);
  EXPECT_EQ(runner.Current().commentIndex, 1);
  runner.SetCommentIndex(2);  // beyond the answers: logged, the choice stays
  EXPECT_EQ(runner.Current().commentIndex, 1);
  runner.Next();
  EXPECT_EQ(briefing->calls, std::vector<std::string>{"Quit"});
  EXPECT_FALSE(runner.Running()) << "the action stopped the dialogue; the walk does not go on to node 4";
  // Node 5 ran its action but is not shown, and its link to 4 is not followed.
  EXPECT_EQ(shown, (std::vector<int>{1, 2}));
  EXPECT_TRUE(ends.empty()) << "a stop is not reported as an end";
}

TEST_F(Dialogue, JumpsByNumberAndRefusesNodesTheTreeLacks) {
  LogCapture log;
  EXPECT_FALSE(runner.JumpTo(9)) << "no dialogue runs";
  runner.Begin(*tree);
  // A jump needs no link from the current node; it is enough that the tree has the number.
  EXPECT_TRUE(runner.JumpTo(9));
  EXPECT_EQ(runner.Current().speaker, "Diver");
  EXPECT_FALSE(runner.JumpTo(42));
  // A refused jump leaves the current node alone and reports nothing to the node handler, so 42
  // does not turn up in shown below.
  EXPECT_EQ(runner.Current().node, 9);
  EXPECT_TRUE(log.Contains("data/dialogue/t.json has no node 42 to jump to"));
  runner.Next();
  EXPECT_EQ(shown, (std::vector<int>{1, 9, 4}));
  runner.Begin(*tree);  // a new begin replaces the running dialogue without an end
  EXPECT_TRUE(ends.empty());
  EXPECT_EQ(runner.Current().node, 1);
}

TEST_F(Dialogue, AHandlerMayBeginAnotherDialogueAtTheEnd) {
  // Limits the restart to the first end, so the handler cannot keep a dialogue going for ever.
  int again = 0;
  runner.AddEndHandler([&](const DialogueNodeData&) {
    if (again++ == 0) runner.Begin(*tree);
  });
  runner.Begin(*tree);
  runner.JumpTo(4);
  // Node 4 has no link, so this Next reports the end, and the handler begins the tree again before
  // Next returns. The runner must not clear its state after calling the handlers, or it would wipe
  // out the new dialogue.
  runner.Next();
  EXPECT_TRUE(runner.Running());
  EXPECT_EQ(runner.Current().node, 1);
  EXPECT_EQ(ends, std::vector<int>{4});
}

TEST_F(Dialogue, ActionsPreferTheOwnersComponent) {
  // There are now two Briefings in the scene, the fixture's and this one. Both could answer the
  // action, so the test can tell which is preferred.
  Briefing* own = scene().CreateObject("Own")->AddComponent<Briefing>();
  runner.SetOwner(own->gameObject());
  runner.Begin(*tree);
  runner.Next();
  runner.Next();
  // Two calls from node 3: ShowJoystick and Mark.
  EXPECT_EQ(own->calls.size(), 2u);
  EXPECT_TRUE(briefing->calls.empty());
}

TEST_F(Dialogue, TheShippedExampleLoadsAndEndsAndAnActionWithoutItsComponentIsSkippedAloud) {
  LogCapture log;
  Forget();
  CopyAsset("data/dialogue/example.json");
  const DialogueTree* example = Assets::Load<DialogueTree>("data/dialogue/example.json");
  runner.Begin(*example);
  // The limit of 20 turns a tree that does not end into a failed check instead of a hang. Any
  // answers are taken at index 0.
  for (int i = 0; i < 20 && runner.Running(); ++i) runner.Next();
  EXPECT_FALSE(runner.Running());
  EXPECT_EQ(ends.size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error, "dialogue action AudioSource.Play skipped: no active object has one"), 1)
      << "the walk goes on past the skipped call";
}

TEST_F(Dialogue, BrokenTreesNameTheFileAndThePlace) {
  // The text of a tree starting at START with NODES (one or an array).
  auto tree = [](const scene_json::Json& start, const scene_json::Json& nodes) {
    // placeholder
    return scene_json::Json{{"type", "DialogueTree"}, {"start", start}, {"nodes", scene_json::Objects({nodes})}}.dump();
  };
  // A valid node, so the cases built from it are wrong in something else: the start number, its
  // type, or the same id used twice.
  const auto line = R"({"id": 1, "speaker": "A", "comments": ["x"]})"_json;
  struct Case {
    // A std::string, because tree() returns a temporary; a pointer into it would dangle once the
    // array is built.
    std::string text;
    const char* place;
    const char* expected;
  };
  // The first link of "next": [1, 8] leads back to its own node and is accepted, since that node
  // waits for an answer. Two action nodes that link to each other are refused: neither waits, so
  // the walk would go round without stopping. For a repeated id the later node is blamed and the
  // earlier one named.
  const Case cases[] = {
      {tree(1, R"({"id": 1, "speaker": "A", "comments": ["x"], "next": 7})"_json), "/nodes/0/next", "there is no node 7"},
      {tree(1, R"({"id": 1, "player": true, "comments": ["a", "b"], "next": [1, 8]})"_json), "/nodes/0/next/1",
       "there is no node 8"},
      {tree(1, R"({"id": 1, "player": true, "comments": ["a", "b"], "next": [1]})"_json), "/nodes/0/next",
       "one node number per comment (2)"},
      {tree(3, line), "/start", "there is no node 3"},
      {tree(1, scene_json::Json::array({line, line})), "/nodes/1/id", "1 is also /nodes/0"},
      {tree(1, R"({"speaker": "A", "comments": ["x"]})"_json), "/nodes/0/id", "the node's number"},
      {tree(1, R"({"id": 1, "actions": [{"component": "Briefing", "method": "Fly"}]})"_json), "/nodes/0/actions/0/method",
       "'Fly' is not one"},
      {tree(1, R"({"id": 1, "actions": [{"component": "Nobody", "method": "Quit"}]})"_json),
       "/nodes/0/actions/0/component", "'Nobody' is not one"},
      {tree(1, R"({"id": 1, "actions": [{"component": "Briefing", "method": "Quit", "argument": 1}]})"_json),
       "/nodes/0/actions/0/argument", "takes none"},
      {tree(1, R"([{"id": 1, "actions": [{"component": "Briefing", "method": "Quit"}], "next": 2},
                    {"id": 2, "actions": [{"component": "Briefing", "method": "Quit"}], "next": 1}])"_json),
       "/nodes/0/next", "lead round to node 1"},
      {tree(1, R"({"id": 1, "comments": ["x"]})"_json), "/nodes/0/speaker", "the name of the speaker"},
      {tree(1, R"({"id": 1, "player": true, "speaker": "A", "comments": ["x"]})"_json), "/nodes/0/speaker",
       "no speaker on the player's node"},
      {tree(1, R"({"id": 1, "speaker": "A"})"_json), "/nodes/0/comments", "at least one comment"},
      {tree(1, R"({"id": "one", "speaker": "A", "comments": ["x"]})"_json), "/nodes/0/id", "expected an integer"},
      {tree(1, R"({"id": 1, "speaker": "A", "comments": "x"})"_json), "/nodes/0/comments", "expected an array"},
      {tree(1, R"({"id": 1, "speaker": "A", "comments": ["x"], "next": "2"})"_json), "/nodes/0/next",
       "a node number, an array of node numbers"},
      {tree(1, R"({"id": 1, "speaker": "A", "comments": ["x"], "nxt": 2})"_json), "/nodes/0/nxt", "'nxt' is not one"},
      {tree("1", line), "/start", "expected an integer"},
  };
  for (const Case& c : cases) {
    std::string e = LoadError(c.text);
    // rfind with position 0 can match just at the start, so this checks that the message begins
    // with the file name.
    EXPECT_EQ(e.rfind("data/dialogue/bad.json: at ", 0), 0u) << c.text << "\n" << e;
    // The text on both sides pins the whole place: "/nodes/0/next" cannot pass for
    // "/nodes/0/next/1".
    EXPECT_NE(e.find(std::string(": at ") + c.place + ": expected"), std::string::npos) << c.text << "\n" << e;
    EXPECT_NE(e.find(c.expected), std::string::npos) << c.text << "\n" << e;
  }
}

TEST_F(Dialogue, ABrokenTreeNamedByASceneIsToldAtItsOwnPlaceAndTheSceneStays) {
  WriteAsset("scenes/Good.json", R"({"objects": [{"name": "Stays"}]})");
  engine().LoadSceneNow("Good");
  // With a single comment, "next" may be a plain number instead of an array; the fault here is
  // just that node 5 does not exist.
  WriteAsset(
      "data/dialogue/broken.json",
      R"({"type": "DialogueTree", "start": 1, "nodes": [{"id": 1, "player": true, "comments": ["x"], "next": 5}]})");
  WriteAsset("scenes/Talk.json",
             R"({"objects": [{"components": [{"type": "Teller", "tree": "data/dialogue/broken.json"}]}]})");
  std::string e;
  try {
    engine().LoadSceneNow("Talk");
  } catch (const DataError& error) {
    e = error.what();
  }
  // Compared in full, because the order matters: the tree's file and place come first, then the
  // scene and field that named it.
  EXPECT_EQ(e,
            "data/dialogue/broken.json: at /nodes/0/next: expected the number of a node of this tree; there is no "
            "node 5; named at scenes/Talk.json /objects/0/components/0/tree");
  EXPECT_NE(scene().Find("Stays"), nullptr);
}

}  // namespace
