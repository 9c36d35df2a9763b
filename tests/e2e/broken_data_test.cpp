// Every kind of data file the game reads, broken in turn: the run stops with exit
// code 1 and one message in one form, "FILE: at PLACE: expected ..., found ...",
// naming the file under the assets folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// One case: TEXT replaces the whole of FILE in a fresh copy of the assets, and the next run must
// fail with MESSAGE.
struct Broken {
  // Becomes the last part of the test's name, so it must be unique in the table and hold only
  // letters, digits and underscores.
  const char* name;
  const char* file;  // under assets/
  // A std::string because some rows build their text at run time, such as the 20,000 nested
  // arrays.
  std::string text;
  // Some rows stop before the "found ..." part, so only what they spell out is checked.
  const char* message;  // the start of the message, after "sheep: "
};
// GoogleTest finds this by argument-dependent lookup; without it a failing case would be printed
// as the raw bytes of the struct.
void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// The scene every case runs: a world fuel barrel (a template naming a data asset) and
// a fish (a template naming the creatures' animator).
constexpr const char* kProbeScene = R"({"objects": [
  {"template": "templates/items/fuel.json", "position": [0, -20]},
  {"template": "templates/creatures/little_fish2.json", "position": [5, -20]}
]})";

struct RunResult {
  int code = -1;
  std::string output;
};

// Runs the Probe scene for three frames with DIR as the working folder, so s.db and a script named
// in EXTRA are relative to it. Standard output and error share out.txt, which lets the tests count
// a message wherever it was printed.
RunResult RunProbe(const fs::path& dir, const std::string& extra = "") {
  std::string cmd = "cd " + dir.string() + " && " + SHEEP_BINARY_DIR + "/sheep --headless --scene Probe --frames 3 " +
                    "--assets " + (dir / "assets").string() + " --store s.db " + extra + " >out.txt 2>&1";
  int status = std::system(cmd.c_str());
  RunResult r;
  // The status is that of the shell. A sheep killed by a signal usually arrives as 128 plus the
  // signal's number, 139 for signal 11, and so never passes for the 1 of a reported error; -1
  // means the shell itself did not exit normally.
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(dir / "out.txt");
  std::stringstream text;
  text << in.rdbuf();
  r.output = text.str();
  return r;
}

// GoogleTest builds a new fixture for each row, so each has its own copy of the assets and may
// overwrite files there without touching the source folder or another case.
class BrokenData : public ::testing::TestWithParam<Broken> {
 protected:
  void SetUp() override {
    fs::copy(SHEEP_ASSETS_DIR, dir_.path() / "assets", fs::copy_options::recursive);
    // Written after the copy, which creates the scenes folder: an ofstream makes no folders.
    Write("scenes/Probe.json", kProbeScene);
  }
  void Write(const std::string& relative, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts.
    std::ofstream(dir_.path() / "assets" / relative, std::ios::trunc) << text;
  }
  TempDir dir_;
};

// Counts overlapping matches too, as the search resumes one character after the last hit: "aa" is
// found twice in "aaa". PART must not be empty.
int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST_P(BrokenData, StopsWithOneMessageNamingTheFileAndThePlace) {
  const Broken& b = GetParam();
  // The run before the damage shows that a later exit code 1 comes from the replaced file and not
  // from the probe scene or the set-up.
  ASSERT_EQ(RunProbe(dir_.path()).code, 0) << "the unbroken assets run";
  Write(b.file, b.text);
  RunResult r = RunProbe(dir_.path());
  EXPECT_EQ(r.code, 1) << r.output;
  // One line for the whole error, told once.
  std::regex form("(^|\n)sheep: [^ :]+\\.json: at [^:]+: expected [^\n]+\n");
  EXPECT_TRUE(std::regex_search(r.output, form)) << r.output;
  EXPECT_EQ(Occurrences(r.output, b.message), 1) << r.output;
  EXPECT_EQ(r.output.find(SHEEP_ASSETS_DIR), std::string::npos) << "names files under the assets folder\n" << r.output;
  // The last "sheep: " of the output must be the one that opens this message, so no second error
  // may follow it. The pattern above already requires the prefix, so two failed searches cannot
  // pass for equal positions.
  EXPECT_EQ(r.output.find("sheep: " + std::string(b.message)), r.output.rfind("sheep: ")) << r.output;
}

// The object itself is the first level, so the 256th bracket opens level 257. The text before the
// brackets is 12 characters long, which puts that bracket at column 12 + 256 = 268, the column the
// DeepNesting row expects.
std::string Deep(int levels) { return "{\"objects\": " + std::string(levels, '[') + std::string(levels, ']') + "}"; }

// One of each kind, then the inputs that once crashed the game.
const Broken kBroken[] = {
    {"Scene", "scenes/Probe.json", R"({"objects": [{"name": "A", "layer": 40}]})",
     "scenes/Probe.json: at /objects/0/layer: expected a layer from 0 to 31, found an integer 40"},
    {"Template", "templates/items/fuel.json", R"({"name": "Fuel", "components": [{"type": "Nope"}]})",
     "templates/items/fuel.json: at /components/0/type: expected a registered component type; 'Nope' is not one; "
     "named at scenes/Probe.json /objects/0/template"},
    {"DataAsset", "data/items/fuel.json", R"({"type": "TetrisItem", "itemID": "Fuel", "itemSize": [0, 2]})",
     "data/items/fuel.json: at /itemSize: expected [width, height] in cells"},
    {"Physics", "data/physics.json", R"({"velocityIterations": 0})",
     "data/physics.json: at /velocityIterations: expected an integer from 1 to 100, found an integer 0"},
    {"Input", "data/input/_Controls.json",
     R"({"name": "_Controls", "maps": [{"name": "Main", "actions": [{"name": "Fire1", "id": "f", "type": "Buton"}]}]})",
     "data/input/_Controls.json: at /maps/0/actions/0/type: expected one of Value, Button, PassThrough, found a "
     "string \"Buton\""},
    {"Animator", "data/animators/creature.json", R"({"type": "AnimatorController", "states": []})",
     "data/animators/creature.json: at /states: expected at least one state"},
    {"Events", "data/events.json", R"({"events": [{"name": ""}]})",
     "data/events.json: at /events/0/name: expected a non-empty string, found a string \"\""},

    {"HugeNumberInScene", "scenes/Probe.json", R"({"objects": [{"position": [1e309, 0]}]})",
     "scenes/Probe.json: at line 1, column 28: expected a number within the range of a double, found 1e309"},
    {"HugeNumberInTemplate", "templates/items/fuel.json", R"({"name": "Fuel", "rotation": -1e309})",
     "templates/items/fuel.json: at line 1, column 30: expected a number within the range of a double"},
    {"HugeNumberInDataAsset", "data/items/fuel.json", R"({"type": "TetrisItem", "itemSize": [1e309, 2]})",
     "data/items/fuel.json: at line 1, column 37: expected a number within the range of a double"},
    {"HugeNumberInPhysics", "data/physics.json", R"({"gravity": [0, -1e400]})",
     "data/physics.json: at line 1, column 17: expected a number within the range of a double"},
    {"HugeNumberInInput", "data/input/_Controls.json", R"({"name": 1e309})",
     "data/input/_Controls.json: at line 1, column 10: expected a number within the range of a double"},
    {"HugeNumberInAnimator", "data/animators/creature.json", R"({"type": "AnimatorController", "x": 1e309})",
     "data/animators/creature.json: at line 1, column 37: expected a number within the range of a double"},
    {"HugeNumberInEvents", "data/events.json", "{\"events\": [], \"n\": 1" + std::string(400, '0') + "}",
     "data/events.json: at line 1, column 21: expected a number within the range of a double"},
    {"DeepNesting", "scenes/Probe.json", Deep(20000),
     "scenes/Probe.json: at line 1, column 268: expected at most 256 levels of nested arrays and objects"},
    {"LayerOutOfIntRange", "scenes/Probe.json", R"({"objects": [{"layer": 1e10}]})",
     "scenes/Probe.json: at /objects/0/layer: expected an integer from -2147483648 to 2147483647, found a number"},
    {"IterationsOutOfIntRange", "data/physics.json", R"({"positionIterations": 1e300})",
     "data/physics.json: at /positionIterations: expected an integer from -2147483648 to 2147483647"},
    {"StackSizeOutOfIntRange", "data/items/fuel.json",
     R"({"type": "TetrisItem", "itemID": "Fuel", "itemSize": [1, 2], "MaxStackSize": 9223372036854775807})",
     "data/items/fuel.json: at /MaxStackSize: expected an integer from -2147483648 to 2147483647"},
};

// Makes a test of each row, named after it, so that one kind can be run alone with a filter ending
// in "/Scene", for example.
INSTANTIATE_TEST_SUITE_P(EveryKind, BrokenData, ::testing::ValuesIn(kBroken),
                         [](const ::testing::TestParamInfo<Broken>& i) { return std::string(i.param.name); });

// The script comes from the command line and lies outside the assets folder, so its messages name
// plain script.json. A single copy of the assets serves all rows, because only the script changes
// between runs.
TEST(BrokenScript, HugeNumbersAndDeepNestingStopTheRunNamingThePlace) {
  TempDir dir;
  fs::copy(SHEEP_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  std::ofstream(dir.path() / "assets/scenes/Probe.json") << R"({"objects": []})";
  // The first three are placed by line and column: "[{"time": " takes 10 characters, so 1e309
  // starts at column 11, and without an object around them the 257th bracket is at column 257. The
  // last is placed by its path, since 1e19 fits a double but not an int.
  const std::pair<std::string, std::string> scripts[] = {
      {R"([{"time": 1e309, "quit": true}])", "script.json: at line 1, column 11: expected a number within the range"},
      {R"([{"time": 0, "joystick": [0, -1e309]}])", "script.json: at line 1, column 30: expected a number within"},
      {std::string(5000, '[') + std::string(5000, ']'), "script.json: at line 1, column 257: expected at most 256 levels"},
      {R"([{"time": 0, "pointerDown": [0, 0], "pointer": 1e19}])", "script.json: at /0/pointer: expected an integer"},
  };
  for (const auto& [text, message] : scripts) {
    // Opening the stream empties the file, so nothing of a longer script is left behind a shorter
    // one.
    std::ofstream(dir.path() / "script.json") << text;
    RunResult r = RunProbe(dir.path(), "--script script.json");
    // Only the first 80 characters are shown, to keep the 10,000 brackets of the nested script out
    // of a failure report.
    EXPECT_EQ(r.code, 1) << text.substr(0, 80) << "\n" << r.output;
    EXPECT_EQ(Occurrences(r.output, "sheep: " + message), 1) << text.substr(0, 80) << "\n" << r.output;
  }
}

}  // namespace
