/*
 * Follows the static references through which the inventory and the shop are reached, along with
 * the grids they find. A component registers itself as soon as it is created, but looks for its
 * grids only once frames run, so the tests check before and after Frames. The references are
 * shared by all scenes, which is why the tests also replace scenes and destroy the registered
 * object to see them read empty and be filled again.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_shop.h"
#include "game/inventory/tetris_slot.h"
#include "inventory_fixture.h"

using game::TetrisInventory;
using game::TetrisShop;
using game::TetrisSlot;

namespace {

// The player's grids, shared by several scenes below. There is no shop grid among them, so
// ShopSlots is only filled where a scene adds its own.
const scene_json::Json kGrids = R"([
  {"name": "Main", "tag": "PlayerInventory", "components": [{"type": "TetrisSlot"}]},
  {"name": "Fuel", "tag": "FuelSlot", "components": [{"type": "TetrisSlot", "MyType": "Fuel"}]},
  {"name": "Ammo", "tag": "ArsenalSlot_1", "components": [{"type": "TetrisSlot", "MyType": "Catridge"}]}])"_json;

class TetrisInventoryTest : public InventoryTest {};

TEST_F(TetrisInventoryTest, RegistersAndFindsTheFuelCartridgeAndShopGrids) {
  MakeScene("Dive", scene_json::Objects({R"([{"name": "Inventory", "components": [{"type": "TetrisInventory"}]},
    {"name": "Hangar", "components": [{"type": "TetrisShop"}]},
    {"name": "Shop", "tag": "ShopSlot", "components": [{"type": "TetrisSlot", "MyType": "Shop"}]}])"_json, kGrids}));
  EXPECT_EQ(TetrisInventory::instanceTetris.Get(), scene().Find("Inventory")->GetComponent<TetrisInventory>())
      << "registered when created";
  EXPECT_FALSE(TetrisInventory::SlotFuel) << "grids are found when the inventory first becomes active";
  Frames(1);
  EXPECT_EQ(TetrisInventory::SlotFuel.Get(), scene().Find("Fuel")->GetComponent<TetrisSlot>());
  EXPECT_EQ(TetrisInventory::SlotArsenal_1.Get(), scene().Find("Ammo")->GetComponent<TetrisSlot>());
  TetrisSlot* shop = scene().Find("Shop")->GetComponent<TetrisSlot>();
  // The inventory and the shop each keep a ShopSlots reference of their own; both must lead to the
  // same grid.
  EXPECT_EQ(TetrisInventory::ShopSlots.Get(), shop);
  EXPECT_EQ(TetrisShop::instanceShop.Get(), scene().Find("Hangar")->GetComponent<TetrisShop>());
  EXPECT_EQ(TetrisShop::ShopSlots.Get(), shop);

  // A new scene takes every object away: the weak references read empty and nothing dangles.
  MakeScene("Empty", scene_json::Json::array());
  EXPECT_FALSE(TetrisInventory::instanceTetris);
  EXPECT_FALSE(TetrisInventory::SlotFuel);
  EXPECT_FALSE(TetrisInventory::SlotArsenal_1);
  EXPECT_FALSE(TetrisInventory::ShopSlots);
  EXPECT_FALSE(TetrisShop::instanceShop);
  EXPECT_FALSE(TetrisShop::ShopSlots);

  // The next scene's inventory registers without a warning; a scene without a shop grid
  // leaves ShopSlots as it was.
  eng::LogCapture log;
  MakeScene("Base", scene_json::Objects({R"({"name": "Inventory2", "components": [{"type": "TetrisInventory"}]})"_json, kGrids}));
  Frames(1);
  EXPECT_EQ(TetrisInventory::instanceTetris->gameObject()->name, "Inventory2");
  EXPECT_EQ(TetrisInventory::SlotFuel->gameObject()->name, "Fuel");
  EXPECT_FALSE(TetrisInventory::ShopSlots);
  // The earlier inventory's reference already reads empty, so the new one does not count as a
  // second.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(TetrisInventoryTest, ASecondInventoryOrShopWarnsAndTheFirstStaysRegistered) {
  // Capturing starts before the scene is made, because components register, and may warn, while it
  // is being built.
  eng::LogCapture log;
  MakeScene("Twice", scene_json::Objects({R"([
    {"name": "First", "components": [{"type": "TetrisInventory"}, {"type": "TetrisShop"}]},
    {"name": "Second", "components": [{"type": "TetrisInventory"}, {"type": "TetrisShop"}]}])"_json, kGrids}));
  Frames(1);
  // One warning comes from the second inventory and one from the second shop; both use the same
  // text.
  EXPECT_EQ(log.Count(eng::LogLevel::Warning, "Больше одного инвентаря"), 2);
  EXPECT_EQ(TetrisInventory::instanceTetris->gameObject()->name, "First");
  EXPECT_EQ(TetrisShop::instanceShop->gameObject()->name, "First");

  // Once the registered one is gone it counts as absent, and a new one registers.
  eng::Destroy(scene().Find("First"));
  Frames(1);
  // The object "Second" still has its inventory, yet it does not move up into the free place; only
  // a newly created one registers.
  EXPECT_FALSE(TetrisInventory::instanceTetris);
  // Drops the two earlier warnings, so that the count at the end belongs to the third inventory
  // alone.
  log.Clear();
  eng::GameObject* third = scene().CreateObject("Third");
  third->AddComponent<TetrisInventory>();
  EXPECT_EQ(TetrisInventory::instanceTetris->gameObject(), third);
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

}  // namespace
