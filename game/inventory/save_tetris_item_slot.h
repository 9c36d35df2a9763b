#pragma once
#include "engine/core/math.h"
#include "engine/data/data_asset.h"
#include "game/inventory/tetris_item.h"

namespace game {

// One saved placed item: its top-left cell, count, filling and kind.
struct SaveTetrisItemSlot {
  static constexpr bool kIsRecord = true;
  eng::Vec2 CellPosition;
  int CountInSlot = 0;
  float Filling = 0;
  eng::AssetRef<TetrisItem> item;

  SaveTetrisItemSlot() = default;
  SaveTetrisItemSlot(eng::Vec2 cellPosition, int countInSlot, float filling, TetrisItem* _item);
};

}  // namespace game
