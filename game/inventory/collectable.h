#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "game/inventory/tetris_item.h"

namespace game {

class MonstrCellManager;
class TetrisSlot;

// A world item that the submarine can take into its main grid (the grid tagged
// "PlayerInventory"). In a scene without that grid the item removes itself at once.
// An item the generator made leaves the sea through its cell link (MonstrCellManager),
// carrying its mission step into the grid; a mission item (a step with its work piece)
// opens the inventory panel of the dialogue manager (tagged "UI_Manager") as it arrives.
class collectable : public eng::Component {
 public:
  eng::Vec3 posToGo;
  eng::AssetRef<TetrisItem> itemTetris;

  // Moves this world item into the main grid; without room it stays in the sea.
  void AddInInventary();

  void Awake() override;

 private:
  eng::Ref<TetrisSlot> inventory;
  eng::Ref<MonstrCellManager> MCM;
};

}  // namespace game
