// sheep --check: every broken file of an assets folder is told once, at its own
// place, in the loaders' form; a sound folder gets a summary and exit code 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct CheckRun {
  int code = -1;
  std::string out, err;
};

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs sheep --check ARGS in the folder DIR.
CheckRun RunCheck(const fs::path& dir, const std::string& args) {
  std::string cmd = "cd " + dir.string() + " && " + SHEEP_BINARY_DIR + "/sheep --check " + args +
                    " >check.out 2>check.err";
  int status = std::system(cmd.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(dir / "check.out"), Read(dir / "check.err")};
}

std::vector<std::string> LinesStartingWith(const std::string& text, const std::string& start) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

TEST(DataCheck, TheShippedAssetsHaveNoErrors) {
  TempDir dir;
  CheckRun r = RunCheck(dir.path(), std::string("--assets ") + SHEEP_ASSETS_DIR);
  EXPECT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.out.find("sheep: no errors in "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find(" scenes, "), std::string::npos) << r.out;
  EXPECT_TRUE(LinesStartingWith(r.err, "sheep: ").empty()) << r.err;
  EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
}

struct Broken {
  const char* file;  // under assets/
  const char* text;
  const char* message;  // the whole line after "sheep: "
};

constexpr const char* kBadInput =
    R"({"name": "_Controls", "maps": [{"name": "Main", "actions": [{"name": "Fire1", "id": "f", "type": "Buton"}]}]})";

// One of each kind. The coin is named by the dive's scene and the physics layers by
// every scene: neither of those is blamed for them.
const Broken kBroken[] = {
    {"scenes/Core.json", R"({"objects": [{"name": "A", "layer": 40}]})",
     "scenes/Core.json: at /objects/0/layer: expected a layer from 0 to 31, found an integer 40"},
    {"templates/items/coin.json", R"({"name": "Coin", "components": [{"type": "Nope"}]})",
     "templates/items/coin.json: at /components/0/type: expected a registered component type; 'Nope' is not one"},
    {"data/dialogue/example.json",
     R"({"type": "DialogueTree", "start": 1, "nodes": [{"id": 1, "speaker": "A", "comments": ["x"], "next": 8}]})",
     "data/dialogue/example.json: at /nodes/0/next: expected the number of a node of this tree; there is no node 8"},
    {"data/physics.json", R"({"velocityIterations": 0})",
     "data/physics.json: at /velocityIterations: expected an integer from 1 to 100, found an integer 0"},
    {"data/notes.json", R"({"itemID": "Fuel"})", "data/notes.json: at /type: expected the asset's type name"},
    // Two files of one settings folder.
    {"data/input/Controls.json", kBadInput,
     "data/input/Controls.json: at /maps/0/actions/0/type: expected one of Value, Button, PassThrough, found a "
     "string \"Buton\""},
    {"data/input/_Controls.json", kBadInput,
     "data/input/_Controls.json: at /maps/0/actions/0/type: expected one of Value, Button, PassThrough, found a "
     "string \"Buton\""},
};

TEST(DataCheck, EveryBrokenFileIsToldOnceAtItsOwnPlace) {
  TempDir dir;
  fs::copy(SHEEP_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  for (const Broken& b : kBroken) std::ofstream(dir.path() / "assets" / b.file, std::ios::trunc) << b.text;
  // A relative folder is taken from the working folder.
  CheckRun r = RunCheck(dir.path(), "--assets assets");
  EXPECT_EQ(r.code, 1) << r.err;
  const std::vector<std::string> lines = LinesStartingWith(r.err, "sheep: ");
  for (const Broken& b : kBroken) {
    int found = 0;
    for (const std::string& line : lines) found += line == std::string("sheep: ") + b.message;
    EXPECT_EQ(found, 1) << b.file << "\n" << r.err;
  }
  ASSERT_EQ(lines.size(), std::size(kBroken) + 1) << "each broken file once, then the summary\n" << r.err;
  EXPECT_NE(lines.back().find("7 broken files among "), std::string::npos) << lines.back();
  EXPECT_EQ(r.out, "");
}

TEST(DataCheck, AFolderWithoutAssetsIsNoSuccess) {
  TempDir dir;
  fs::create_directories(dir.path() / "empty");
  CheckRun r = RunCheck(dir.path(), "--assets empty");
  EXPECT_EQ(r.code, 1) << r.out << r.err;
  EXPECT_NE(r.err.find("no scenes"), std::string::npos) << r.err;
}

}  // namespace
