#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "support/temp_dir.h"
#include "dive_without_story.h"
#include "window_run.h"

namespace {

using nlohmann::json;

// Where the test puts the base: its gate then stands at (2, -1.5), in the way of a
// submarine swimming straight out from the pier.
constexpr float kBaseX = -2, kBaseY = -4.5f;

json Load(const std::filesystem::path& file) { return json::parse(std::ifstream(file)); }

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

const json* Object(const json& state, const std::string& name) {
  for (const json& o : state["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

const json* Submarine(const json& state) {
  for (const json& o : state["objects"])
    if (Component(o, "PlayerControl")) return &o;
  return nullptr;
}

bool Active(const json& state, const std::string& name) {
  const json* o = Object(state, name);
  return o && (*o)["active"].get<bool>();
}

// The items of the carried inventory in a dump, as "name@cell" in grid order.
std::multiset<std::string> Carried(const json& state) {
  std::multiset<std::string> items;
  for (const json& o : state["objects"])
    if (const json* slot = Component(o, "TetrisItemSlot"))
      items.insert(o["name"].get<std::string>() + "@" + (*slot)["startPosition"].dump());
  return items;
}

// The whole loop in a real window, from the menu: dive, dock at the base, leave it again
// with "Отстыковка" while the gates open, dock for good, look into the warehouse, and
// put to sea again at the base's spawn point. The dive's base lies 1,260 m out; the
// test moves it beside the pier, where a few seconds of swimming reach its gate.
TEST(BaseTrip, FromTheMenuIntoTheBaseAndBackToSeaAtItsSpawnPoint) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/e2e_tests";
  TempDir dir;
  bool moved = false;
  // The trip is played without the story, whose briefing would hold the submarine and
  // cover the HUD while it runs.
  const int code = PlayInWindow(dir, "", "base_trip.json", [&](json& dive) {
    for (json& o : dive["objects"])
      if (o.value("template", "") == "templates/base/home_base.json") {
        o["position"] = {kBaseX, kBaseY};
        moved = true;
      }
    LeaveOutTheStory(dive);
  });
  ASSERT_TRUE(moved) << "the dive scene holds the home base";
  ASSERT_EQ(code, 0) << std::ifstream(dir.path() / "log.txt").rdbuf();

  const json dive = Load(dir.path() / "dive.json"), docking = Load(dir.path() / "docking.json");
  const json undocked = Load(dir.path() / "undocked.json"), base = Load(dir.path() / "base.json");
  const json warehouse = Load(dir.path() / "warehouse.json"), resumed = Load(dir.path() / "resumed.json");
  EXPECT_EQ(dive["scene"], "SampleScene");
  EXPECT_EQ(dive["settings"]["CollAttemption"], 2) << "the dive from the menu spent an attempt";

  EXPECT_EQ(docking["scene"], "SampleScene");
  EXPECT_TRUE(Active(docking, "BaseMode")) << "the gate took the submarine in";
  EXPECT_FALSE(Active(undocked, "BaseMode")) << "the undock tap let it go";
  const json* sub = Submarine(undocked);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(undocked["scene"], "SampleScene");

  EXPECT_EQ(base["scene"], "Base");
  EXPECT_EQ(warehouse["scene"], "Base");
  EXPECT_FALSE(Carried(warehouse).empty()) << "the warehouse shows the carried inventory";

  EXPECT_EQ(resumed["scene"], "SampleScene");
  EXPECT_EQ(resumed["settings"]["CollAttemption"], 2) << "coming back from the base spends nothing";
  const json* back = Submarine(resumed);
  ASSERT_NE(back, nullptr);
  EXPECT_NEAR((*back)["position"][0].get<float>(), 1278, 1.5) << "at the base's spawn point";
  EXPECT_NEAR((*back)["position"][1].get<float>(), -62, 1.5);
  EXPECT_EQ(Carried(resumed), Carried(dive)) << "with the same items";
}

}  // namespace
