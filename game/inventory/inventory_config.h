#pragma once
#include "engine/core/game_object.h"
#include "engine/data/data_asset.h"
#include "game/inventory/type_inventory.h"

namespace game::Inventory {

// The one shared inventory configuration (data/inventory_config.json). SizeCell is
// replaced at run time by the catalogue (TetrisListItens) to fit the screen.
class InventoryConfig : public eng::DataAsset {
 public:
  // Side of one cell in screen pixels.
  int SizeCell = 90;

  // A twelfth of a screen SCREENHEIGHT pixels tall, halves going to the even neighbour.
  static int CellSizeFor(int screenHeight);

  // Makes OBJ's rectangle as large as the grids of kind TYPE of the registered
  // inventory, and the cells of its grid layout, if it has one, SizeCell square.
  void SetSizeInventoryArea(eng::GameObject* obj, TypeInventory type) const;
};

}  // namespace game::Inventory
