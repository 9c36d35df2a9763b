/*
 * Saves the contents of a scene's grids into a StartInventary asset and checks what comes back
 * when they are loaded into another scene. The usual path is LoadBag, Put, SaveInventary, a second
 * LoadBag for a fresh scene, then LoadInventary; the asset outlives the scenes and is what carries
 * the items across. Tests of odd input write their own data/kit.json before loading it. Contents
 * are compared as Placed values, because the item objects of the first scene are gone by then.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bag_fixture.h"
#include "engine/core/log.h"
#include "game/hangar/show_sheep.h"
#include "game/inventory/start_inventary.h"

using game::StartInventary;
using game::TetrisItemSlot;

namespace {

// A plain copy of what identifies a placed item for these tests. Equality is member by member and
// exact, the filling included; the item's ID is left out.
struct Placed {
  std::string tag;
  eng::Vec2 cell;
  int count;
  float filling;
  bool operator==(const Placed&) const = default;
};
// GoogleTest finds this operator through the namespace of Placed and uses it to print readable
// values when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Placed& p) {
  return os << p.tag << " at (" << p.cell.x << ", " << p.cell.y << ") x" << p.count << " " << p.filling << "%";
}

class StartInventaryTest : public BagTest {
 protected:
  // Keeps the order of the grid's items, so comparing two results checks the order too; it matters
  // because the first cartridge stack is the loaded one.
  std::vector<Placed> Contents(const std::string& grid) {
    std::vector<Placed> out;
    for (TetrisItemSlot* p : Grid(grid)->Items())
      out.push_back({p->gameObject()->tag, p->startPosition, p->CountInSlot, p->Filling});
    return out;
  }
  // The tests rely on repeated loads giving the same asset object: what is saved through one call
  // is read back through the next.
  static StartInventary* Carried() { return eng::Assets::Load<StartInventary>("data/inventory_carried.json"); }
  // Gives one record as JSON text to be joined into a kit file. std::to_string writes floats with
  // six decimals, so a cell x of 1 becomes 1.000000, still a valid number. The kind goes in
  // unescaped and must be a plain file name.
  static std::string Record(const char* kind, eng::Vec2 cell, int count = 1, float filling = 100) {
    return R"({"CellPosition": [)" + std::to_string(cell.x) + ", " + std::to_string(cell.y) +
           R"(], "CountInSlot": )" + std::to_string(count) + R"(, "Filling": )" + std::to_string(filling) +
           R"(, "item": "data/items/)" + kind + R"(.json"})";
  }
};

TEST_F(StartInventaryTest, WhatIsSavedComesBackOnTheSameCellsInTheSameOrder) {
  LoadBag(6, 4);
  // 42.5 has an exact binary form, so the exact comparison of fillings does not hang on rounding.
  Put("Fuel", "fuel", {1, 0}, 1, 42.5f);
  Put("Ammo", "bullet", {2, 0}, 12);
  Put("Ammo", "torpedo", {0, 1}, 3);
  // The buoy goes in before the bullet although its cell comes later, so a load that walked the
  // cells instead of the records would give another order and fail.
  Put("Main", "buoy", {3, 1});
  Put("Main", "bullet", {0, 0}, 30);
  Frames(1);
  const std::vector<Placed> fuel = Contents("Fuel"), ammo = Contents("Ammo"), main = Contents("Main");
  ASSERT_EQ(ammo.front().tag, "Bullet");
  Carried()->SaveInventary();
  // Both stacks of the cartridge grid, bullets and torpedoes, land in this one record list.
  EXPECT_EQ(Carried()->Ars1Slot.saveTetrisItemSlots.size(), 2u);

  // The base, then the next dive: each a fresh scene rebuilt from the carried inventory.
  for (const char* next : {"the base", "the next dive"}) {
    SCOPED_TRACE(next);
    LoadBag(6, 4);
    eng::LogCapture log;
    Carried()->LoadInventary();
    EXPECT_EQ(Contents("Fuel"), fuel);
    EXPECT_EQ(Contents("Ammo"), ammo) << "the same stack stays loaded";
    EXPECT_EQ(Contents("Main"), main);
    // The bullet covers one cell; the buoy at (3, 1) is two cells high and covers (3, 2) as well.
    // In the cartridge grid the torpedo at (0, 1) is two cells wide and covers (1, 1).
    EXPECT_EQ(Grid("Main")->grid, Cells(6, 4, {{0, 0}, {3, 1}, {3, 2}}));
    EXPECT_EQ(Grid("Ammo")->grid, Cells(3, 2, {{2, 0}, {0, 1}, {1, 1}}));
    // The numbers fit a count that starts again for each grid: fuel gives 1, ammunition 1 and 2,
    // the main grid 1 and 2, so three ones and two twos.
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "COunt: 1"), 3);
    EXPECT_EQ(log.Count(eng::LogLevel::Info, "COunt: 2"), 2);
    for (const char* grid : {"Main", "Fuel", "Ammo"}) {
      EXPECT_TRUE(Grid(grid)->FilledIn);
      for (TetrisItemSlot* p : Grid(grid)->Items()) {
        // Cells are 90 units wide and rows run downwards, so the buoy at (3, 1) sits at (270,
        // -90).
        EXPECT_EQ(p->GetComponent<eng::RectTransform>()->anchoredPosition,
                  eng::Vec2(p->startPosition.x * 90, -p->startPosition.y * 90));
        EXPECT_EQ(p->ID.size(), 32u);
      }
    }
    Frames(2);
    EXPECT_EQ(Contents("Main"), main) << "the grids' own start keeps what was loaded";
    EXPECT_EQ(Grid("Main")->grid, Cells(6, 4, {{0, 0}, {3, 1}, {3, 2}}));
  }
}

// A live reload keeps what the submarine carries between the dive and the base, even
// when a file its records lead to (a placed item's template) has changed meanwhile.
TEST_F(StartInventaryTest, ALiveReloadKeepsTheCarriedInventory) {
  LoadBag(6, 4);
  Put("Main", "bullet", {0, 0}, 30);
  Put("Fuel", "fuel", {1, 0}, 1, 42.5f);
  Frames(1);
  Carried()->SaveInventary();
  const std::vector<Placed> main = Contents("Main"), fuel = Contents("Fuel");
  const std::filesystem::path bullet = dir_.path() / "templates/inventory/items/bullet.json";
  std::stringstream text;
  // The whole text must be read before the next statement opens the file for writing, which
  // truncates it. The added newline changes the file but not the JSON in it, and the temporary
  // stream is closed, so flushed, before the reload.
  text << std::ifstream(bullet).rdbuf();
  std::ofstream(bullet) << text.str() << "\n";

  ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
  Frames(1);
  // The empty grid shows that what appears after LoadInventary comes from the asset and not from
  // items that outlived the reload.
  EXPECT_TRUE(Contents("Main").empty()) << "the scene started afresh";
  Carried()->LoadInventary();
  EXPECT_EQ(Contents("Main"), main);
  EXPECT_EQ(Contents("Fuel"), fuel);
}

TEST_F(StartInventaryTest, SavingAnEmptyGridEmptiesItsRecordAndAMissingGridKeepsIt) {
  LoadBag(4, 3);
  Put("Main", "bullet", {0, 0}, 5);
  Put("Fuel", "fuel", {0, 0});
  Carried()->SaveInventary();
  ASSERT_EQ(Carried()->ItemSlot.saveTetrisItemSlots.size(), 1u);

  LoadBag(4, 3);
  // The second scene has an empty main grid and no fuel grid at all, so one save meets both cases;
  // the frame lets the destruction take effect first.
  eng::Destroy(scene().Find("Canvas/Fuel"));
  Frames(1);
  Carried()->SaveInventary();
  EXPECT_TRUE(Carried()->ItemSlot.saveTetrisItemSlots.empty()) << "an empty main grid replaces the earlier record";
  EXPECT_EQ(Carried()->FuelSlot.saveTetrisItemSlots.size(), 1u) << "a grid the scene lacks keeps its record";
  // The fuel record still holds an item here while the scene has no grid for it, so the load also
  // has to get past a record without a grid.
  Carried()->LoadInventary();
  EXPECT_TRUE(Contents("Main").empty());
  EXPECT_FALSE(Grid("Main")->FilledIn) << "a grid loaded from no records starts empty";
}

TEST_F(StartInventaryTest, BadRecordsAreSkippedWithTheirPlaceAndTheRestLoaded) {
  // On the 4 × 3 grid the bullet takes (0, 0), so the buoy on the same cell is refused. The fuel
  // barrel is two cells high and from (3, 2) would need row 3, one past the last. The torpedo
  // takes (1, 0) and (2, 0). The square's cell is free, but the template list has nothing for its
  // kind. The errors name the records by their index: 1, 2 and 4.
  WriteAsset("data/kit.json", R"({"type": "StartInventary",
    "ItemSlot": {"saveTetrisItemSlots": [)" + Record("bullet", {0, 0}, 9) + ", " + Record("buoy", {0, 0}) + ", " +
                                  Record("fuel", {3, 2}) + ", " + Record("torpedo", {1, 0}, 2) + ", " +
                                  Record("square", {2, 1}) + R"(]},
    "tempalates": ["templates/inventory/items/bullet.json", "templates/inventory/items/buoy.json",
                   "templates/inventory/items/fuel.json", "templates/inventory/items/torpedo.json"]})");
  // The item's own data exists, so its record can only fail for want of a template.
  WriteAsset("data/items/square.json", R"({"type": "TetrisItem", "itemID": "square", "itemSize": [1, 1]})");
  LoadBag(4, 3);
  eng::LogCapture log;
  eng::Assets::Load<StartInventary>("data/kit.json")->LoadInventary();
  EXPECT_EQ(Contents("Main"), (std::vector<Placed>{{"Bullet", {0, 0}, 9, 100}, {"Torpedo", {1, 0}, 2, 100}}));
  // Exactly three errors, so the two accepted records report none.
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);
  EXPECT_TRUE(log.Contains("data/kit.json: /ItemSlot/saveTetrisItemSlots/1: the item does not fit"));
  EXPECT_TRUE(log.Contains("data/kit.json: /ItemSlot/saveTetrisItemSlots/2: the item does not fit"));
  EXPECT_TRUE(log.Contains("data/kit.json: /ItemSlot/saveTetrisItemSlots/4: no placed-item template for 'square'"));
}

TEST_F(StartInventaryTest, OfTwoTemplatesForOneKindTheLaterIsUsed) {
  // Built on the plain fuel template and changing only the name, so both templates stand for the
  // same kind and the name tells which one was used.
  WriteAsset("templates/inventory/items/fuel_red.json",
             R"({"template": "templates/inventory/items/fuel.json", "name": "RedBarrel"})");
  WriteAsset("data/kit.json", R"({"type": "StartInventary",
    "FuelSlot": {"saveTetrisItemSlots": [)" + Record("fuel", {0, 0}, 1, 80) + R"(]},
    "tempalates": ["templates/inventory/items/fuel.json", "templates/inventory/items/fuel_red.json"]})");
  LoadBag(4, 3);
  eng::Assets::Load<StartInventary>("data/kit.json")->LoadInventary();
  ASSERT_EQ(Grid("Fuel")->Items().size(), 1u);
  EXPECT_EQ(Grid("Fuel")->FirstItem()->gameObject()->name, "RedBarrel");
  EXPECT_EQ(Grid("Fuel")->FirstItem()->Filling, 80);
}

TEST_F(StartInventaryTest, TheDiveLoadsTheStartingKitOncePerStartEvent) {
  WriteAsset("data/kit.json", R"({"type": "StartInventary",
    "FuelSlot": {"saveTetrisItemSlots": [)" + Record("fuel", {0, 0}) + R"(]},
    "tempalates": ["templates/inventory/items/fuel.json"]})");
  LoadBag(4, 3);
  eng::GameObject* o = scene().CreateObject("Setup");
  auto* first = o->AddComponent<game::ShowSheep>();
  auto* second = o->AddComponent<game::ShowSheep>();
  // Both handlers get the same pair of assets; the event's SourceLoadInventory picks between them,
  // 0 for the starting kit and 1 for the carried inventory.
  for (game::ShowSheep* d : {first, second}) {
    d->startInventary.asset = eng::Assets::Load<StartInventary>("data/kit.json");
    d->MyInventary.asset = Carried();
  }
  auto e = eng::EventBus::CreateEvent("OnGameStart");
  eng::EventBus::Trigger(e->SetInt("SourceLoadInventory", 0));
  // The count travels in the event itself: the first handler raises it to 1, and the second finds
  // it there and leaves it.
  EXPECT_EQ(e->GetInt("CountCalls"), 1);
  EXPECT_EQ(Contents("Fuel"), (std::vector<Placed>{{"Fuel", {0, 0}, 1, 100}})) << "the second handler loads nothing";

  Carried()->SaveInventary();
  LoadBag(4, 3);
  o = scene().CreateObject("Setup");
  // No starting kit is set on this handler, so the barrel can only come from the carried inventory
  // saved above.
  o->AddComponent<game::ShowSheep>()->MyInventary.asset = Carried();
  // A new event is needed because the earlier one already carries a count of 1.
  e = eng::EventBus::CreateEvent("OnGameStart");
  eng::EventBus::Trigger(e->SetInt("SourceLoadInventory", 1));
  EXPECT_EQ(Contents("Fuel"), (std::vector<Placed>{{"Fuel", {0, 0}, 1, 100}})) << "after the base: what was carried";
}

}  // namespace
