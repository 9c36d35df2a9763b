#include "game/inventory/tetris_shop.h"

#include "engine/core/log.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_COMPONENT(TetrisShop, [](eng::TypeBuilder<TetrisShop>& t) {
  t.Field("SizeShopSlots", &TetrisShop::SizeShopSlots);
});

void TetrisShop::Awake() {
  if (instanceShop) {
    eng::Log::Warning("Больше одного инвентаря");
    return;
  }
  instanceShop = this;
}

void TetrisShop::Start() { ShopSlots = GridWithTag("ShopSlot"); }

}  // namespace game
