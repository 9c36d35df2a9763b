#include "game/inventory/save_tetris_slot.h"

namespace game {

SHEEP_RECORD(SaveTetrisSlot, [](eng::TypeBuilder<SaveTetrisSlot>& t) {
  t.Field("saveTetrisItemSlots", &SaveTetrisSlot::saveTetrisItemSlots);
});

}  // namespace game
