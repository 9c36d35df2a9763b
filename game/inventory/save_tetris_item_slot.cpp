/*
 * Builds one saved item from plain values and registers its four fields.
 */
#include "game/inventory/save_tetris_item_slot.h"

#include "engine/data/type_registry.h"

namespace game {

SaveTetrisItemSlot::SaveTetrisItemSlot(eng::Vec2 cellPosition, int countInSlot, float filling, TetrisItem* _item)
    : CellPosition(cellPosition), CountInSlot(countInSlot), Filling(filling) {
  // The reference carries both the live pointer and the asset path; a null item sets no path.
  item.asset = _item;
  if (_item) item.path = _item->assetPath();
}

SHEEP_RECORD(SaveTetrisItemSlot, [](eng::TypeBuilder<SaveTetrisItemSlot>& t) {
  t.Field("CellPosition", &SaveTetrisItemSlot::CellPosition);
  t.Field("CountInSlot", &SaveTetrisItemSlot::CountInSlot);
  t.Field("Filling", &SaveTetrisItemSlot::Filling);
  t.Field("item", &SaveTetrisItemSlot::item);
});

}  // namespace game
