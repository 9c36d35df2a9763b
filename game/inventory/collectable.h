#pragma once
#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "game/inventory/tetris_item.h"

namespace game {

// A world item's link to the inventory item it becomes. Picking it up arrives with the pick-up feature.
class collectable : public eng::Component {
 public:
  eng::AssetRef<TetrisItem> itemTetris;
};

}  // namespace game
