/*
 * Keeps one shared handle to the first shop that awakes and, at start, another to the grid
 * carrying the shop tag. Both handles are static, so they outlast the component and are cleared
 * through the process-state hook.
 */
#include "game/inventory/tetris_shop.h"

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_COMPONENT(TetrisShop, [](eng::TypeBuilder<TetrisShop>& t) {
  t.Field("SizeShopSlots", &TetrisShop::SizeShopSlots);
});

namespace {
const bool registered [[maybe_unused]] = eng::ProcessState::Register("shop grids", [] {
  TetrisShop::instanceShop = nullptr;
  TetrisShop::ShopSlots = nullptr;
});
}  // namespace

void TetrisShop::Awake() {
  // The first shop stays registered; a later one just logs the warning.
  if (instanceShop) {
    eng::Log::Warning("Больше одного инвентаря");
    return;
  }
  instanceShop = this;
}

void TetrisShop::Start() { ShopSlots = GridWithTag(Tags::ShopSlot); }

}  // namespace game
