#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "game/inventory/inventory_config.h"
#include "game/inventory/type_inventory.h"

namespace game {

class TetrisInventory;
class TetrisItem;
class TetrisItemSlot;

// One grid of the inventory, on the HUD object whose children are its placed items.
// A cell is (x, y): x counts columns from the left, y rows from the top. grid[x][y] is
// 1 where a placed item covers the cell and 0 where it is free; itensInBag lists the
// placed items in insertion order, each once. Both stay in step with the items: a
// placed item frees its cells and leaves the list when it goes (TetrisItemSlot).
//
// A scene authors a grid with MyType, config and prefabSlot; the grid initialises
// itself from the inventory's size for MyType. To author a grid that already holds
// items, set FilledIn with maxGridX, maxGridY, grid (an array of columns) and
// itensInBag naming the child placed items.
class TetrisSlot : public eng::Component {
 public:
  std::vector<std::vector<int>> grid;
  eng::Ref<TetrisInventory> playerInventory;
  // Weak handles: read the live items through Items() or FirstItem().
  std::vector<eng::Ref<TetrisItemSlot>> itensInBag;
  int maxGridX = 0;
  int maxGridY = 0;
  // The template new placed items of this grid are made from.
  eng::TemplateRef prefabSlot;
  eng::Vec2 cellSize{100, 100};
  // Cells of the candidate rectangle while an item is being placed; empty in between.
  std::vector<eng::Vec2> posItemNaBag;
  TypeInventory MyType = TypeInventory::Inventory;
  eng::AssetRef<Inventory::InventoryConfig> config;
  // Set once grid and the items were filled in from outside; initialisation then keeps them.
  bool FilledIn = false;

  // Grid initialisation: sizes the grid's area and cells from config and, unless
  // FilledIn, makes grid a maxGridX × maxGridY array of free cells. Runs at Start;
  // call it earlier to fill a grid before the engine starts it.
  void InitializeGrid();

  // The placed items still alive, in list order.
  std::vector<TetrisItemSlot*> Items() const;
  // The first live placed item (the loaded ammunition of the cartridge grid), or null.
  TetrisItemSlot* FirstItem() const;
  // Sets to VALUE the cells an item of ITEMSIZE covers with its top-left cell at START;
  // cells outside the grid are left alone.
  void SetCells(eng::Vec2 start, eng::Vec2 itemSize, int value);
  bool IsCovered(int x, int y) const;
  // Takes the first entry whose ID is ID out of itensInBag.
  void RemoveFromBag(const std::string& id);

  void Start() override;
};

}  // namespace game
