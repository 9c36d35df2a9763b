#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "support/temp_dir.h"

namespace {

using nlohmann::json;

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// The submarine's cell centre (step 10), as the generator takes it.
float Centre(float p) { return std::ceil(p / 10) * 10 + (std::floor(p / 10) * 10 - std::ceil(p / 10) * 10) * 0.5f; }

// A dive down and to the right through the shipped cell table: around the submarine the
// sea fills with the table's objects, every one of them in a cell of the probe area or
// still in view, and the objects of the waters left behind are gone.
TEST(Sea, ObjectsAppearAheadOfTheSubmarineAndAreGoneBehindIt) {
  TempDir dir;
  const std::string script = std::string(SHEEP_ASSETS_DIR) + "/../tests/e2e/scripts/sea_populates.json";
  const std::string cmd = "cd " + dir.path().string() + " && " + SHEEP_BINARY_DIR +
                          "/sheep --headless --scene SampleScene --store s.db --script " + script + " >log.txt 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << std::ifstream(dir.path() / "log.txt").rdbuf();
  const json table = json::parse(std::ifstream(std::string(SHEEP_ASSETS_DIR) + "/data/world/cell_table.json"));

  std::map<std::string, int> seenAt;  // a created object's cell -> the dump it was first seen in
  float lastX = -100;
  int populated = 0;
  for (int t = 3; t <= 21; t += 3) {
    const json state = json::parse(std::ifstream(dir.path() / ("sea_" + std::to_string(t) + ".json")));
    const json* sub = nullptr;
    for (const json& o : state["objects"])
      if (o["tag"] == "Player" && o["parent"].is_null()) sub = &o;
    ASSERT_NE(sub, nullptr);
    const float sx = Centre((*sub)["position"][0].get<float>()), sy = Centre((*sub)["position"][1].get<float>());
    EXPECT_GT(sx, lastX) << "the submarine keeps going right";
    lastX = sx;
    // The camera's view box keeps what is on the screen from being removed.
    const json* view = nullptr;
    for (const json& o : state["objects"])
      if (o["name"] == "FieldOfView") view = &o;
    ASSERT_NE(view, nullptr);
    const json& box = (*Component(*view, "BoxCollider2D"))["size"];
    int around = 0;
    for (const json& o : state["objects"]) {
      const json* link = Component(o, "MonstrCellManager");
      if (!link || (*link)["ParentCell"].is_null()) continue;
      const std::string place = (*link)["ParentCell"]["record"];
      const json& cell = table.at(json::json_pointer(place));
      const float cx = cell["Coordinate"][0], cy = cell["Coordinate"][1];
      const bool inRange = std::abs(cx - sx) <= 25.0f && std::abs(cy - sy) <= 25.0f;
      // One that has left the view goes at the next rebuild, which comes within a cell's swim.
      const bool inView = std::abs(o["position"][0].get<float>() - (*view)["position"][0].get<float>()) <=
                              box[0].get<float>() / 2 + 10 &&
                          std::abs(o["position"][1].get<float>() - (*view)["position"][1].get<float>()) <=
                              box[1].get<float>() / 2 + 10;
      EXPECT_TRUE(inRange || inView) << o["name"] << " of " << place << " at " << t << " s";
      seenAt.emplace(place, t);
      ++around;
    }
    populated += around > 0;
  }
  EXPECT_GE(populated, 5) << "most of the way had objects around";
  EXPECT_GE(seenAt.size(), 4u) << "cell after cell";
  EXPECT_TRUE(std::filesystem::exists(dir.path() / "sea_12.png"));
}

}  // namespace
