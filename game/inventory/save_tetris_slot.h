#pragma once
#include <vector>

#include "game/inventory/save_tetris_item_slot.h"

namespace game {

// One saved grid: its placed items in the order of its list.
struct SaveTetrisSlot {
  static constexpr bool kIsRecord = true;
  std::vector<SaveTetrisItemSlot> saveTetrisItemSlots;

  SaveTetrisSlot() = default;
  explicit SaveTetrisSlot(const SaveTetrisItemSlot& first) : saveTetrisItemSlots{first} {}
};

}  // namespace game
