#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "game/inventory/inventory_config.h"
#include "game/inventory/type_inventory.h"

namespace game {

class TetrisInventory;

// The background cells of one grid. Its object carries the grid layout that arranges
// them and stands apart from the grid's object, so that the layout never moves
// placed items. slotPrefab is the first cell, a child already in place; the others
// are copies of it.
class TetrisUI : public eng::Component {
 public:
  eng::AssetRef<Inventory::InventoryConfig> config;
  TypeInventory MyType = TypeInventory::Inventory;

  void Start() override;

  static void Fields(eng::TypeBuilder<TetrisUI>& t);

 private:
  eng::Ref<TetrisInventory> playerInventory;
  eng::Ref<eng::GameObject> slotPrefab;
};

}  // namespace game
