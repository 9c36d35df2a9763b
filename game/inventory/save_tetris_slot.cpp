/*
 * Registers the saved grid record, whose single field is its item list.
 */
#include "game/inventory/save_tetris_slot.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_RECORD(SaveTetrisSlot, [](eng::TypeBuilder<SaveTetrisSlot>& t) {
  t.Field("saveTetrisItemSlots", &SaveTetrisSlot::saveTetrisItemSlots);
});

}  // namespace game
