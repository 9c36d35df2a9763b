/*
 * Gives the game bad or extreme input from outside, such as asset files, stored text and an
 * environment without a display, and checks how the process ends. The asset tests build JSON text
 * with Nested and OneObject and pass it to RunWith, which runs the game on a changed copy of the
 * assets and returns its exit code and error output. The last two tests use the shipped setup and
 * build their own commands, since they vary the store or the environment instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/store/settings.h"
#include "support/temp_dir.h"

namespace {

// The code is -1 when the process did not exit normally; err holds only standard error.
struct Outcome {
  int code = -1;
  std::string err;
};

using Files = std::vector<std::pair<std::string, std::string>>;

// Runs the game headless on a copy of the shipped assets with FILES (path, text) written in.
Outcome RunWith(const Files& files, const std::string& scene) {
  namespace fs = std::filesystem;
  // A new directory and store for each call keep one case's files from reaching the next.
  TempDir dir;
  fs::path assets = dir.path() / "assets";
  // The full copy lets a case supply just its bad file. A file written to a path already in the
  // copy replaces it, and the shipped folder stays untouched.
  fs::copy(SHEEP_ASSETS_DIR, assets, fs::copy_options::recursive);
  for (const auto& [file, text] : files) {
    fs::create_directories((assets / file).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // game starts.
    std::ofstream(assets / file) << text;
  }
  fs::path err = dir.path() / "err.txt";
  std::string cmd = std::string(SHEEP_BINARY_DIR) + "/sheep --headless --frames 3 --assets " + assets.string() +
                    " --scene " + scene + " --store " + (dir.path() / "s.db").string() + " 2>" + err.string() +
                    " >/dev/null";
  int status = std::system(cmd.c_str());
  std::stringstream s;
  s << std::ifstream(err).rdbuf();
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, s.str()};
}

// Wraps INNER in DEPTH pairs of OPEN and CLOSE: "[", "1", "]" and 2 give "[[1]]".
std::string Nested(const std::string& open, const std::string& inner, const std::string& close, int depth) {
  std::string text;
  for (int i = 0; i < depth; ++i) text += open;
  text += inner;
  for (int i = 0; i < depth; ++i) text += close;
  return text;
}

// COMPONENTS is the inside of the array and may list several, separated by commas. The first one
// is at /objects/0/components/0, the path the cases expect.
std::string OneObject(const std::string& components) {
  return R"({"objects": [{"name": "Thing", "components": [)" + components + "]}]}";
}

}  // namespace

// The smallest inputs that once stopped the game with an abort or a stack overflow:
// each is now a data error that names the file and the place.
TEST(OutsideInput, SmallestReproducersEndAsDataErrors) {
  const std::string deepChildren =
      R"({"objects": [)" + Nested(R"({"children": [)", "{}", "]}", 10000) + "]}";
  // Sixty levels stay under the limit of 100 alone. Used as a template beneath sixty more they
  // pass it, so the depth has to be counted across the template's border.
  const std::string tall = Nested(R"({"children": [)", "{}", "]}", 60);
  // FILE and TEXT are the bad input, SCENE is what the game opens, and PLACE must appear in the
  // error. MORE holds files the input depends on and is empty when left out. Some values sit just
  // past a limit: 1e39 is above the largest float, about 3.4e38, and the polygon's three points
  // lie on one line.
  struct Case {
    const char* what;
    std::string file, text, scene, place;
    Files more;
  } cases[] = {
      {"children 10,000 deep", "scenes/Deep.json", deepChildren, "Deep", "levels"},
      {"children 120 deep", "scenes/Tall.json",
       R"({"objects": [)" + Nested(R"({"children": [)", "{}", "]}", 120) + "]}", "Tall",
       "a hierarchy at most 100 levels deep"},
      {"a template 60 deep inside children 60 deep", "scenes/Stack.json",
       R"({"objects": [)" + Nested(R"({"children": [)", R"({"template": "templates/tall.json"})", "]}", 60) + "]}",
       "Stack", "a hierarchy at most 100 levels deep", {{"templates/tall.json", tall}}},
      {"children of a template 10,000 deep", "templates/deep.json", Nested(R"({"children": [)", "{}", "]}", 10000),
       "Deep", "templates/deep.json"},
      {"negative drag", "scenes/Drag.json", OneObject(R"({"type": "Rigidbody2D", "linearDrag": -1})"), "Drag",
       "/objects/0/components/0/linearDrag"},
      {"position beyond a float", "scenes/Far.json", R"({"objects": [{"position": [1e39, 0]}]})", "Far",
       "/objects/0/position"},
      {"box 1e19 across", "scenes/Box.json", OneObject(R"({"type": "BoxCollider2D", "size": [1e19, 1]})"), "Box",
       "/objects/0/components/0/size"},
      {"circle 1e30 across", "scenes/Circle.json", OneObject(R"({"type": "CircleCollider2D", "radius": 5e29})"),
       "Circle", "/objects/0/components/0/radius"},
      {"polygon without an area", "scenes/Flat.json",
       OneObject(R"({"type": "PolygonCollider2D", "points": [[0, 0], [1, 1], [2, 2]]})"), "Flat",
       "/objects/0/components/0/points"},
      {"negative density", "scenes/Density.json", OneObject(R"({"type": "CircleCollider2D", "density": -2})"),
       "Density", "/objects/0/components/0/density"},
      {"huge scale", "scenes/Scale.json", R"({"objects": [{"scale": 1e30}]})", "Scale", "/objects/0/scale"},
      {"gravity beyond bounds", "data/physics.json", R"({"gravity": [0, -1e30]})", "Core", "/gravity"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Files files = c.more;
    files.emplace_back(c.file, c.text);
    // A template is reached through a scene that uses it.
    if (c.file.starts_with("templates/"))
      files.emplace_back("scenes/" + c.scene + ".json", R"({"objects": [{"template": ")" + c.file + R"("}]})");
    // The gravity case writes no scene: Core comes from the copied assets, and only the physics
    // data is bad.
    Outcome run = RunWith(files, c.scene);
    // Exactly 1, not just nonzero: an abort would show as 134 from the shell or as -1 here.
    EXPECT_EQ(run.code, 1) << run.err.substr(0, 400);
    EXPECT_NE(run.err.find(c.file), std::string::npos) << run.err.substr(0, 400);
    EXPECT_NE(run.err.find(c.place), std::string::npos) << run.err.substr(0, 400);
  }
}

// Rounding once left such a body without inertia, which Box2D stops the process on.
TEST(OutsideInput, SmallColliderFarFromItsBodyRuns) {
  // Per unit of mass, the circle's own inertia is 0.01² / 2 = 0.00005, while its offset adds
  // 50000² = 2.5e9. Floats of that size are 256 apart, so the small part vanishes in the sum and
  // taking the offset's share away again can leave zero.
  Outcome run = RunWith({{"scenes/Far.json", OneObject(R"({"type": "Rigidbody2D", "mass": 1},
      {"type": "CircleCollider2D", "radius": 0.01, "offset": [50000, 0]})")}},
                        "Far");
  EXPECT_EQ(run.code, 0) << run.err;
}

TEST(OutsideInput, StoredTextThatIsNotUtf8IsDumpedWithReplacementCharacters) {
  TempDir dir;
  auto store = dir.path() / "s.db";
  // The bytes ff and fe never occur in UTF-8, and each becomes one U+FFFD, hence two in the
  // expected text. The temporary Settings is gone before the first run.
  eng::Settings(store).SetString("Sheep", "Light\xff\xfe");
  auto dump = dir.path() / "out.json";
  for (int run = 0; run < 2; ++run) {  // the value stays in the store: every start must cope
    std::string cmd = std::string(SHEEP_BINARY_DIR) + "/sheep --headless --scene Core --frames 1 --store " +
                      store.string() + " --dump " + dump.string() + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    nlohmann::json state = nlohmann::json::parse(std::ifstream(dump));
    EXPECT_EQ(state["settings"]["Sheep"], "Light\uFFFD\uFFFD");
  }
}

TEST(OutsideInput, WindowWithoutADisplaySaysSoAndSuggestsHeadless) {
  TempDir dir;
  auto err = dir.path() / "err.txt";
  // Unsetting the variables makes the result the same on a desktop, under an X server or with an
  // SDL driver chosen by the environment.
  std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + std::string(SHEEP_BINARY_DIR) +
                    "/sheep --scene Core --frames 5 --store " + (dir.path() / "s.db").string() + " >/dev/null 2>" +
                    err.string();
  int status = std::system(cmd.c_str());
  std::stringstream text;
  text << std::ifstream(err).rdbuf();
  // The exit code means something only after a normal exit, so this check comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1) << text.str();
  EXPECT_NE(text.str().find("no screen could be opened"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find("--headless"), std::string::npos) << text.str();
}
