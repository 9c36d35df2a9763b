#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/data/record_ref.h"
#include "engine/data/template_library.h"
#include "game/inventory/inventory_config.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/type_inventory.h"
#include "game/missions/action_object.h"

namespace game {

class TetrisInventory;
class TetrisItemSlot;

// One grid of the inventory, on the HUD object whose children are its placed items.
// A cell is (x, y): x counts columns from the left, y rows from the top. grid[x][y] is
// 1 where a placed item covers the cell and 0 where it is free; itensInBag lists the
// placed items in insertion order, each once.
//
// Both stay in step through one interface: Fits asks whether a rectangle is free,
// Place puts an item on its cells (taking it off the grid it stood in first), TakeOut
// frees an item's cells and unlists it; a placed item takes itself out when it goes.
//
// A scene authors a grid with MyType, config and prefabSlot; the grid initialises
// itself from the inventory's size for MyType. To author a grid whose array is filled
// in from outside, set FilledIn with maxGridX, maxGridY and grid (an array of columns).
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

  // Whether an item of SIZE fits with its top-left cell at CELL: inside the grid and on
  // free cells. The cells of IGNORING, when it stands in this grid, count as free.
  bool Fits(ItemSize size, eng::Vec2 cell, const TetrisItemSlot* ignoring = nullptr) const;
  // Puts ITEM at CELL (where it must fit, its own old cells aside): takes it out of the
  // grid it stood in, covers its new cells, appends it to the end of itensInBag, makes
  // it a child of this grid's object on that cell and this its grid (slots, old_slot).
  // Sets FilledIn, so that a grid filled before it starts keeps its items' cells.
  void Place(TetrisItemSlot& item, eng::Vec2 cell);
  // Frees the cells ITEM covers here and takes it out of itensInBag; nothing when it
  // is not listed here.
  void TakeOut(TetrisItemSlot& item);
  // A new placed item of ITEM made from TEMPL (its tag is the template's), with a new
  // ID and cells SizeCell pixels large, placed at CELL, which must fit. Null without a template.
  TetrisItemSlot* Create(const eng::GameObject* templ, TetrisItem* item, eng::Vec2 cell);

  // Picks up one world object T of kind ITEM: tops up the open stacks of its kind in
  // list order, then places the rest as a new item on the first free rectangle,
  // searching column by column. Without room it shows "НЕТ МЕСТА В РЮКЗАКЕ" and
  // returns false; stacks already topped up keep their counts. A new item carries the
  // mission step MISSIONOBJ: taking it completes a Take step, and a Deliver step shows
  // its target; an amount merged whole into stacks touches no step.
  bool addInFirstSpace(TetrisItem* item, eng::GameObject* T,
                       const eng::RecordRef<ActionObject>& missionOBJ = eng::RecordRef<ActionObject>());

  // The placed items still alive, in list order.
  std::vector<TetrisItemSlot*> Items() const;
  // The first live placed item (the loaded ammunition of the cartridge grid), or null.
  TetrisItemSlot* FirstItem() const;
  bool IsCovered(int x, int y) const;

  void Start() override;

 private:
  void SetCells(eng::Vec2 start, ItemSize size, int value);
  bool Lists(const TetrisItemSlot& item) const;
  bool FindFirstSpace(ItemSize size);
};

}  // namespace game
