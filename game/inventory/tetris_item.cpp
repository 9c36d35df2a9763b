#include "game/inventory/tetris_item.h"

#include "engine/core/log.h"

namespace game {

void TetrisItem::Use() { eng::Log::Info("using"); }

void TetrisItem::Fields(eng::TypeBuilder<TetrisItem>& t) {
  t.Field("itemID", &TetrisItem::itemID);
  t.Field("itemIcon", &TetrisItem::itemIcon);
  t.Field("itemName", &TetrisItem::itemName);
  t.Field("itemDescription", &TetrisItem::itemDescription);
  t.Field("usable", &TetrisItem::usable);
  t.Field("itemSize", &TetrisItem::itemSize);
  t.Field("currentStackSize", &TetrisItem::currentStackSize);
  t.Field("MaxStackSize", &TetrisItem::MaxStackSize);
  t.Field("rarity", &TetrisItem::rarity);
  t.Field("att1", &TetrisItem::att1);
  t.Field("att1_icon", &TetrisItem::att1_icon);
}

SHEEP_DATA_ASSET(TetrisItem, &TetrisItem::Fields);

}  // namespace game
