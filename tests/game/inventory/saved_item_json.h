#pragma once
#include <string>

#include "engine/core/math.h"
#include "support/scene_json.h"

// The stored record of one placed item (a SaveTetrisItemSlot): KIND names the item
// data/items/KIND.json, put on CELL with COUNT items at FILLING percent.
inline scene_json::Json SavedItem(const std::string& kind, eng::Vec2 cell, int count = 1, float filling = 100) {
  return {{"CellPosition", {cell.x, cell.y}}, {"CountInSlot", count}, {"Filling", filling},
          {"item", "data/items/" + kind + ".json"}};
}
