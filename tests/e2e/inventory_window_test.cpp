#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "support/temp_dir.h"
#include "window_run.h"

namespace {

using nlohmann::json;

json Load(const std::filesystem::path& file) { return json::parse(std::ifstream(file)); }

const json* Component(const json& object, const std::string& type) {
  for (const json& c : object["components"])
    if (c["type"] == type) return &c;
  return nullptr;
}

// The placed fuel barrels of a dump: the total filling of the fuel grid's, and those standing elsewhere.
struct Barrels {
  float fuelGrid = 0;
  int inFuelGrid = 0, elsewhere = 0;
  float lastElsewhere = 0;
};
Barrels BarrelsOf(const json& state) {
  Barrels b;
  for (const json& o : state["objects"]) {
    const json* item = Component(o, "TetrisItemSlot");
    if (!item || o["tag"] != "Fuel") continue;
    if ((*item)["slots"]["object"] == "FuelGrid") {
      b.fuelGrid += (*item)["Filling"].get<float>();
      ++b.inFuelGrid;
    } else {
      ++b.elsewhere;
      b.lastElsewhere = (*item)["Filling"].get<float>();
    }
  }
  return b;
}

// The road of one barrel in a real window: the dive with one more barrel in the sea a few
// metres ahead of the start; the script swims to it, presses the act button, opens the
// bag, drags the barrel from the main grid into the fuel grid with the pointer, closes
// the bag and swims on.
TEST(InventoryWindow, ABarrelTakenAndDraggedIntoTheFuelGridIsBurnt) {
  if (!HasDisplay()) FAIL() << "this test opens a real window: run it with a display, e.g. xvfb-run -a build/test/e2e_tests";
  TempDir dir;
  const int code = PlayInWindow(dir, "SampleScene", "inventory_barrel.json", [](json& dive) {
    dive["objects"].push_back({{"template", "templates/items/fuel.json"}, {"name", "TestBarrel"}, {"position", {-1, -1.5}}});
  });
  ASSERT_EQ(code, 0) << std::ifstream(dir.path() / "log.txt").rdbuf();

  const json before = Load(dir.path() / "before.json"), taken = Load(dir.path() / "taken.json");
  const json dragged = Load(dir.path() / "dragged.json"), swum = Load(dir.path() / "swum.json");
  auto barrelInSea = [](const json& state) {
    for (const json& o : state["objects"])
      if (o["name"] == "TestBarrel") return true;
    return false;
  };
  ASSERT_TRUE(barrelInSea(before));
  EXPECT_FALSE(barrelInSea(taken)) << "the act button took the barrel out of the sea";
  const Barrels b0 = BarrelsOf(before), b1 = BarrelsOf(taken), b2 = BarrelsOf(dragged), b3 = BarrelsOf(swum);
  ASSERT_EQ(b1.elsewhere, b0.elsewhere + 1) << "it went into the main grid";
  const float filling = b1.lastElsewhere;
  EXPECT_GT(filling, 0);
  EXPECT_EQ(b1.fuelGrid, b0.fuelGrid) << "not burnt while it lies in the main grid";
  EXPECT_EQ(b2.inFuelGrid, b1.inFuelGrid + 1) << "dragged into the fuel grid";
  EXPECT_EQ(b2.elsewhere, b0.elsewhere);
  EXPECT_NEAR(b2.fuelGrid, b1.fuelGrid + filling, 0.01f) << "the fuel total grew by the barrel's filling";
  EXPECT_LT(b3.fuelGrid, b2.fuelGrid - 0.5f) << "and thrust burns it down";
  for (const char* png : {"bag.png", "dragged.png", "swum.png"}) EXPECT_TRUE(std::filesystem::exists(dir.path() / png)) << png;
}

}  // namespace
