/*
 * Checks where inventory grids and their background cells get their dimensions. The number of
 * columns and rows comes from the inventory's setting for the grid's kind, the side of a cell from
 * the screen height through the config asset, and the area is the product of the two. The tests
 * build kScene and then run a frame, because the grids are still empty before it.
 */
#include <gtest/gtest.h>

#include "engine/hud/grid_layout_group.h"
#include "engine/hud/rect_transform.h"
#include "game/inventory/inventory_config.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_slot.h"
#include "inventory_fixture.h"

using game::TetrisSlot;

namespace {

using Cells = std::vector<std::vector<int>>;

// The catalogue, an inventory with a size per kind of grid, the main, fuel and
// additional grids, a cartridge grid already filled in from outside, and the
// background cells of the main, cartridge and additional grids.
const scene_json::Json kScene = R"([
  {"name": "Catalogue", "components": [{"type": "TetrisListItens", "config": "data/inventory_config.json"}]},
  {"name": "Inventory", "components": [{"type": "TetrisInventory", "InventorySlots": [4, 3],
    "AdditInventSlots": [1, 1], "FuelSlots": [1, 4], "CatridgeSlots": [3, 1], "SizeShopSlots": [5, 5]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "MainCells", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup"},
      {"type": "TetrisUI", "config": "data/inventory_config.json", "slotPrefab": "mainCell"}],
     "children": [{"template": "templates/inventory/cell.json", "id": "mainCell"}]},
    {"name": "AmmoCells", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup"},
      {"type": "TetrisUI", "config": "data/inventory_config.json", "MyType": "Catridge", "slotPrefab": "ammoCell"}],
     "children": [{"template": "templates/inventory/cell.json", "id": "ammoCell"}]},
    {"name": "ExtraCells", "components": [{"type": "RectTransform"}, {"type": "GridLayoutGroup"},
      {"type": "TetrisUI", "config": "data/inventory_config.json", "MyType": "Additional", "slotPrefab": "extraCell"}],
     "children": [{"template": "templates/inventory/cell.json", "id": "extraCell"}]},
    {"name": "Main", "tag": "PlayerInventory", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "config": "data/inventory_config.json"}]},
    {"name": "Fuel", "tag": "FuelSlot", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "MyType": "Fuel", "config": "data/inventory_config.json"}]},
    {"name": "Extra", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "MyType": "Additional", "config": "data/inventory_config.json"}]},
    {"name": "Ammo", "tag": "ArsenalSlot_1", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "MyType": "Catridge", "config": "data/inventory_config.json",
       "FilledIn": true, "maxGridX": 2, "maxGridY": 1, "grid": [[1], [0]]}]}
  ]}])"_json;

class TetrisSlotTest : public InventoryTest {
 protected:
  // Takes the name of an object directly under Canvas. The lookup is not checked, so the name must
  // be one that kScene defines with this component.
  TetrisSlot* Grid(const char* name) { return scene().Find(std::string("Canvas/") + name)->GetComponent<TetrisSlot>(); }
  eng::Vec2 SizeOf(const char* name) {
    return scene().Find(std::string("Canvas/") + name)->GetComponent<eng::RectTransform>()->size();
  }
};

TEST_F(TetrisSlotTest, InitialisationSizesEachGridFromItsKindAndKeepsAFilledInArray) {
  MakeScene("Grids", kScene);
  // These two checks must come before the first frame, which replaces the default cell size and
  // fills the empty array.
  EXPECT_EQ(Grid("Main")->cellSize, eng::Vec2(100, 100)) << "until initialised";
  EXPECT_TRUE(Grid("Main")->grid.empty());
  Frames(1);

  struct Case {
    const char* grid;
    int columns, rows;
  };
  for (Case c : {Case{"Main", 4, 3}, Case{"Fuel", 1, 4}, Case{"Extra", 1, 1}}) {
    TetrisSlot* slot = Grid(c.grid);
    EXPECT_EQ(slot->maxGridX, c.columns) << c.grid;
    EXPECT_EQ(slot->maxGridY, c.rows) << c.grid;
    // The array is indexed by column, then row: Main with 4 columns and 3 rows is four vectors of
    // three zeros. Swapping the indices would still pass for Extra, which is 1 by 1, but not for
    // Main or Fuel.
    EXPECT_EQ(slot->grid, Cells(size_t(c.columns), std::vector<int>(size_t(c.rows), 0))) << c.grid;
    EXPECT_EQ(slot->cellSize, eng::Vec2(90, 90)) << c.grid;
    EXPECT_EQ(SizeOf(c.grid), eng::Vec2(90.0f * c.columns, 90.0f * c.rows)) << c.grid;
    EXPECT_TRUE(slot->itensInBag.empty());
    EXPECT_TRUE(slot->posItemNaBag.empty());
    EXPECT_EQ(slot->playerInventory->gameObject()->name, "Inventory");
  }

  // FilledIn keeps the array and its size, while the area and cells still follow the kind.
  TetrisSlot* ammo = Grid("Ammo");
  EXPECT_EQ(ammo->maxGridX, 2);
  EXPECT_EQ(ammo->grid, (Cells{{1}, {0}}));
  EXPECT_EQ(ammo->cellSize, eng::Vec2(90, 90));
  // The width is 3 x 90 from the inventory's "CatridgeSlots" of [3, 1], not 2 x 90 from the
  // maxGridX that was kept.
  EXPECT_EQ(SizeOf("Ammo"), eng::Vec2(270, 90));
  EXPECT_TRUE(ammo->IsCovered(0, 0));
  EXPECT_FALSE(ammo->IsCovered(1, 0));
  // Column 2 is one past the last of the two columns. The answer is false there too, so "not
  // covered" alone does not mean that an item fits.
  EXPECT_FALSE(ammo->IsCovered(2, 0)) << "outside the grid is not covered";

  // An uninitialised grid initialised early, then started by the engine, keeps what was put in.
  eng::GameObject* late = scene().CreateObject("Late", scene().Find("Canvas")->transform());
  late->AddComponent<eng::RectTransform>();
  auto* early = late->AddComponent<TetrisSlot>();
  // The kind must be set before InitializeGrid, which picks the size by it: "CatridgeSlots" gives
  // three columns of one row.
  early->MyType = game::TypeInventory::Catridge;
  early->InitializeGrid();
  // The following writes index columns 1 and 2, so a wrong size has to stop the test here.
  ASSERT_EQ(early->grid, (Cells{{0}, {0}, {0}}));
  early->grid[1][0] = early->grid[2][0] = 1;
  // Set before the frame in which the engine starts the component: a grid without this flag gets
  // an array of zeros, which would lose the two marked cells.
  early->FilledIn = true;
  Frames(1);
  EXPECT_EQ(early->grid, (Cells{{0}, {1}, {1}}));
}

TEST_F(TetrisSlotTest, BackgroundCellsFillTheGridAreaOnceTheFirstIsInPlace) {
  MakeScene("Grids", kScene);
  Frames(1);
  struct Case {
    const char* name;
    int cells;
    eng::Vec2 size;
  };
  // The number of cells is columns times rows: 4 x 3 = 12 in an area of 360 by 270. AmmoCells has
  // 3, not 2, because the background follows the inventory's setting and not the filled-in array
  // of the Ammo grid.
  for (Case c : {Case{"MainCells", 12, {360, 270}}, Case{"AmmoCells", 3, {270, 90}}, Case{"ExtraCells", 1, {90, 90}}}) {
    eng::GameObject* o = scene().Find(std::string("Canvas/") + c.name);
    EXPECT_EQ(o->ChildCount(), c.cells) << c.name;
    EXPECT_EQ(o->GetComponent<eng::RectTransform>()->size(), c.size) << c.name;
    EXPECT_EQ(o->GetComponent<eng::GridLayoutGroup>()->cellSize, eng::Vec2(90, 90)) << c.name;
    // The template cell of the scene is itself a child, so the exact count above also shows that
    // it does not stay behind as an extra one.
    for (int i = 0; i < o->ChildCount(); ++i) EXPECT_EQ(o->Child(i)->name, "Cell") << c.name;
  }
  Frames(1);
  EXPECT_EQ(scene().Find("Canvas/MainCells")->ChildCount(), 12) << "made once";
}

TEST_F(TetrisSlotTest, CellSizeIsATwelfthOfTheScreenHeightWithHalvesToEven) {
  struct Case {
    int height, cell;
  };
  // 1086 / 12 = 90.5 goes down to 90 and 1098 / 12 = 91.5 goes up to 92, both to the even
  // neighbour; 1000 / 12 = 83.3 rounds to 83 in the usual way.
  for (Case c : {Case{1080, 90}, Case{1000, 83}, Case{1086, 90}, Case{1098, 92}, Case{720, 60}}) {
    EXPECT_EQ(game::Inventory::InventoryConfig::CellSizeFor(c.height), c.cell) << c.height;
    // The height is set before the scene is built, so that the grids initialise with it.
    eng::Screen::SetSize(1920, c.height);
    MakeScene("Grids", kScene);
    Frames(1);
    auto* config = eng::Assets::Load<game::Inventory::InventoryConfig>("data/inventory_config.json");
    EXPECT_EQ(config->SizeCell, c.cell) << c.height;
    EXPECT_EQ(Grid("Main")->cellSize, eng::Vec2(float(c.cell), float(c.cell))) << c.height;
    // The area is built from the rounded cell: at a height of 1000 it is 4 x 83 = 332 wide, so
    // whole cells fill it exactly.
    EXPECT_EQ(SizeOf("Main"), eng::Vec2(4.0f * c.cell, 3.0f * c.cell)) << c.height;
  }
}

}  // namespace
