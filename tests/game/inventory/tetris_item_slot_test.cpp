/*
 * Puts items into a fuel grid and a cartridge grid and checks what each frame does with them:
 * badges follow the filling or the count, and a used-up item leaves and frees its cells. The tests
 * change Filling or CountInSlot directly, run a frame, then read the item's object, the grid's
 * cells and its item list, which must agree. The fixture runs no frame itself, so the first Frames
 * call of a test is also the first the items see.
 */
#include <gtest/gtest.h>

#include "engine/data/state_dump.h"
#include "engine/hud/image.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"
#include "inventory_fixture.h"

using game::TetrisInventory;
using game::TetrisItemSlot;
using game::TetrisSlot;

namespace {

// A fuel grid of 1 × 4 holding an empty barrel at (0, 0) and a full one at (0, 2), and
// a cartridge grid of 3 × 1 holding two bullets at (0, 0) and three torpedoes at (1, 0),
// all made from the game's placed-item templates and put in through the grids.
const scene_json::Json kScene = R"([
  {"name": "Inventory", "components": [{"type": "TetrisInventory", "FuelSlots": [1, 4], "CatridgeSlots": [3, 1]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Fuel", "tag": "FuelSlot", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "MyType": "Fuel", "config": "data/inventory_config.json"}]},
    {"name": "Ammo", "tag": "ArsenalSlot_1", "components": [{"type": "RectTransform"},
      {"type": "TetrisSlot", "MyType": "Catridge", "config": "data/inventory_config.json"}]}
  ]}])"_json;

class TetrisItemSlotTest : public InventoryTest {
 protected:
  // The order of the Put calls decides which item is first in its grid: the bullets go in before
  // the torpedoes and so are the loaded stack.
  void SetUp() override {
    InventoryTest::SetUp();
    MakeScene("Dive", kScene);
    Put("Fuel", "Empty", "fuel", {0, 0}, 1, 0);
    Put("Fuel", "Full", "fuel", {0, 2}, 1, 100);
    Put("Ammo", "Bullets", "bullet", {0, 0}, 2, 0);
    Put("Ammo", "Torpedoes", "torpedo", {1, 0}, 3, 0);
  }
  void Put(const std::string& grid, const std::string& name, const std::string& kind, eng::Vec2 cell, int count,
           float filling) {
    TetrisSlot* slot = scene().Find("Canvas/" + grid)->GetComponent<TetrisSlot>();
    // No frame has run yet, so the grid may still have no cells to mark. It is set up only for the
    // first item, which keeps the cells already taken when the second is put in.
    if (slot->grid.empty()) slot->InitializeGrid();
    TetrisItemSlot* placed = slot->Create(eng::TemplateLibrary::Load("templates/inventory/items/" + kind + ".json"),
                                          eng::Assets::Load<game::TetrisItem>("data/items/" + kind + ".json"), cell);
    placed->gameObject()->name = name;
    // Count and filling are set after Create, over whatever the template gave, and before a frame
    // can act on them.
    placed->CountInSlot = count;
    placed->Filling = filling;
  }
  // Null once the item has left, which the tests use as the sign that it was spent.
  eng::GameObject* Placed(const std::string& path) { return scene().Find("Canvas/" + path); }
  static eng::GameObject* Badge(eng::GameObject* item, const char* name) { return item->transform()->Find(name)->gameObject(); }
  // The reference points into the badge's text component, so use it at once and not after a frame
  // that may remove the item.
  static const std::string& BadgeText(eng::GameObject* item, const char* name) {
    return item->transform()->Find(std::string(name) + "/Text")->gameObject()->GetComponent<eng::Text>()->text;
  }
};

TEST_F(TetrisItemSlotTest, ASingleUnitShowsItsFillingAndLeavesWhenEmptyFreeingItsCells) {
  Frames(1);
  EXPECT_EQ(Placed("Fuel/Empty"), nullptr) << "a filling of 0 is spent on the first frame";
  TetrisSlot* fuel = TetrisInventory::SlotFuel.Get();
  ASSERT_NE(fuel, nullptr);
  // Cells are indexed by column, then row. The full barrel at (0, 2) covers rows 2 and 3; rows 0
  // and 1, held by the empty one, are free again.
  EXPECT_EQ(fuel->grid, (std::vector<std::vector<int>>{{0, 0, 1, 1}}));
  EXPECT_TRUE(fuel->FilledIn) << "items put in before the grid started keep their cells";
  eng::GameObject* full = Placed("Fuel/Full");
  ASSERT_NE(full, nullptr);
  ASSERT_EQ(fuel->Items(), std::vector<TetrisItemSlot*>{full->GetComponent<TetrisItemSlot>()});
  EXPECT_EQ(fuel->itensInBag.size(), 1u);
  EXPECT_TRUE(Badge(full, "Filling")->activeSelf());
  EXPECT_EQ(BadgeText(full, "Filling"), "100%");
  EXPECT_FALSE(Badge(full, "Count")->activeSelf()) << "a single unit has no count";
  EXPECT_EQ(full->GetComponent<eng::RectTransform>()->size(), eng::Vec2(90, 180)) << "one cell by two";
  EXPECT_EQ(full->transform()->Find("Icon")->gameObject()->GetComponent<eng::Image>()->sprite.path,
            "art/items/fuel_barrel.svg");

  // The engine burns the barrel down through the fuel grid's items.
  TetrisItemSlot* barrel = fuel->FirstItem();
  barrel->Filling = 42.5f;
  Frames(1);
  // The half is rounded up: 42.5 shows as 43.
  EXPECT_EQ(BadgeText(full, "Filling"), "43%");
  // The filling drops to -7.5 without stopping at 0, so an item must leave below zero as well as
  // at it.
  barrel->Filling -= 50;
  Frames(1);
  EXPECT_EQ(Placed("Fuel/Full"), nullptr);
  EXPECT_EQ(fuel->grid, (std::vector<std::vector<int>>{{0, 0, 0, 0}}));
  EXPECT_TRUE(fuel->itensInBag.empty());
  EXPECT_EQ(fuel->FirstItem(), nullptr);
}

TEST_F(TetrisItemSlotTest, AStackHidesItsCountAtOneAndLeavesAtZeroFreeingItsCells) {
  // Both stacks were put in with a filling of 0 and still outlive the frame: a stack is spent by
  // its count alone.
  Frames(1);
  TetrisSlot* ammo = TetrisInventory::SlotArsenal_1.Get();
  ASSERT_NE(ammo, nullptr);
  eng::GameObject* bullets = Placed("Ammo/Bullets");
  eng::GameObject* torpedoes = Placed("Ammo/Torpedoes");
  TetrisItemSlot* loaded = ammo->FirstItem();
  ASSERT_EQ(loaded, bullets->GetComponent<TetrisItemSlot>());
  EXPECT_TRUE(Badge(bullets, "Count")->activeSelf());
  EXPECT_EQ(BadgeText(bullets, "Count"), "2");
  EXPECT_FALSE(Badge(bullets, "Filling")->activeSelf()) << "a stack has no filling";
  EXPECT_EQ(BadgeText(torpedoes, "Count"), "3");
  EXPECT_EQ(torpedoes->GetComponent<eng::RectTransform>()->size(), eng::Vec2(180, 90)) << "two cells by one";
  eng::Json dump = eng::DumpObject(*Placed("Ammo"));
  // The dump writes the grid as three columns of one row, and the grid's type by name instead of
  // number.
  EXPECT_NE(dump.dump().find(R"("grid":[[1],[1],[1]])"), std::string::npos) << dump.dump();
  EXPECT_NE(dump.dump().find(R"("MyType":"Catridge")"), std::string::npos) << dump.dump();

  // The gun fires from the first item of the cartridge grid.
  --loaded->CountInSlot;
  Frames(1);
  EXPECT_FALSE(Badge(bullets, "Count")->activeSelf());
  // One bullet left hides the badge but still holds its cell.
  EXPECT_EQ(ammo->grid, (std::vector<std::vector<int>>{{1}, {1}, {1}}));
  --loaded->CountInSlot;
  // The count is now 0 and this frame destroys the item, so loaded must not be used after it.
  Frames(1);
  EXPECT_EQ(Placed("Ammo/Bullets"), nullptr);
  EXPECT_EQ(ammo->grid, (std::vector<std::vector<int>>{{0}, {1}, {1}}));
  ASSERT_EQ(ammo->itensInBag.size(), 1u);
  EXPECT_EQ(ammo->FirstItem(), torpedoes->GetComponent<TetrisItemSlot>()) << "the next stack is loaded";

  // However a placed item goes, its cells are freed and it leaves its list.
  eng::Destroy(torpedoes);
  // The stack still had three torpedoes, so freeing the cells depends on the object going and not
  // on the count reaching zero.
  Frames(1);
  EXPECT_EQ(ammo->grid, (std::vector<std::vector<int>>{{0}, {0}, {0}}));
  EXPECT_TRUE(ammo->itensInBag.empty());
}

TEST_F(TetrisItemSlotTest, PlacedItemsHaveTheirOwnIdsAndSitOnTheirCells) {
  Frames(1);
  auto* bullets = Placed("Ammo/Bullets")->GetComponent<TetrisItemSlot>();
  auto* torpedoes = Placed("Ammo/Torpedoes")->GetComponent<TetrisItemSlot>();
  EXPECT_EQ(bullets->ID.size(), 32u);
  EXPECT_NE(bullets->ID, torpedoes->ID);
  torpedoes->PlaceAtCell({1, 0}, {90, 90});
  auto* rt = torpedoes->GetComponent<eng::RectTransform>();
  // Anchors and pivot are all at the top left corner, so x grows to the right and lower rows have
  // a negative y.
  EXPECT_EQ(rt->anchorMin, eng::Vec2(0, 1));
  EXPECT_EQ(rt->anchorMax, eng::Vec2(0, 1));
  EXPECT_EQ(rt->pivot, eng::Vec2(0, 1));
  // Row 0 gives a negative zero, which compares equal to plain zero.
  EXPECT_EQ(rt->anchoredPosition, eng::Vec2(90, -0.0f));
  torpedoes->PlaceAtCell({2, 3}, {83, 83});
  // Two columns and three rows of 83 give (166, -249). The cell lies outside this 3 × 1 grid, so
  // the position follows from the cell and the size passed in alone.
  EXPECT_EQ(rt->anchoredPosition, eng::Vec2(166, -249));
}

TEST(TetrisItemSlotFilling, BadgeTextIsTheNearestWholeNumberWithNothingForZero) {
  // The rounded value decides whether a number is shown: 0.4 rounds to 0 and leaves a bare percent
  // sign, while 0.5 rounds up to 1. At the top, 99.5 already reads as 100.
  const std::pair<float, const char*> table[] = {
      {100, "100%"}, {0, "%"}, {0.4f, "%"}, {0.5f, "1%"}, {7.25f, "7%"}, {99.5f, "100%"}, {56.49f, "56%"}};
  for (auto [filling, text] : table) EXPECT_EQ(TetrisItemSlot::FillingText(filling), text) << filling;
}

}  // namespace
