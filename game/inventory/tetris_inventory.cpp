/*
 * Registers the scene's inventory and gives other code direct access to the tagged grids. Awake
 * claims the static instance, and Start then looks up the grids and stores them in static
 * references. SlotsOf answers size questions from the fields set in data.
 */
#include "game/inventory/tetris_inventory.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_COMPONENT(TetrisInventory, [](eng::TypeBuilder<TetrisInventory>& t) {
  t.Field("numberSlots", &TetrisInventory::numberSlots);
  t.Field("InventorySlots", &TetrisInventory::InventorySlots);
  t.Field("AdditInventSlots", &TetrisInventory::AdditInventSlots);
  t.Field("FuelSlots", &TetrisInventory::FuelSlots);
  t.Field("CatridgeSlots", &TetrisInventory::CatridgeSlots);
  t.Field("SizeShopSlots", &TetrisInventory::SizeShopSlots);
});

namespace {
// These statics outlive the objects they point to, so their reset is registered with the process
// state.
const bool registered [[maybe_unused]] = eng::ProcessState::Register("inventory grids", [] {
  TetrisInventory::instanceTetris = nullptr;
  TetrisInventory::SlotArsenal_1 = nullptr;
  TetrisInventory::SlotFuel = nullptr;
  TetrisInventory::ShopSlots = nullptr;
});
}  // namespace

TetrisSlot* GridWithTag(const char* tag) {
  eng::GameObject* o = eng::CurrentScene().FindWithTag(tag);
  // Null covers two cases: no object with the tag, or one without a TetrisSlot.
  return o ? o->GetComponent<TetrisSlot>() : nullptr;
}

Vec2Int TetrisInventory::SlotsOf(TypeInventory type) const {
  switch (type) {
    case TypeInventory::Inventory: return InventorySlots;
    case TypeInventory::Additional: return AdditInventSlots;
    case TypeInventory::Fuel: return FuelSlots;
    case TypeInventory::Catridge: return CatridgeSlots;
    case TypeInventory::Shop: return SizeShopSlots;
  }
  // Reached only by a value outside the cases above.
  return {};
}

void TetrisInventory::Awake() {
  // The first inventory stays registered. The second one's Start still runs and looks up the same
  // tags.
  if (instanceTetris) {
    eng::Log::Warning("Больше одного инвентаря");
    return;
  }
  instanceTetris = this;
}

void TetrisInventory::Start() {
  SlotFuel = GridWithTag(Tags::FuelSlot);
  SlotArsenal_1 = GridWithTag(Tags::ArsenalSlot_1);
  // Without a shop object the reference is left as it was, whereas the two above are overwritten
  // with null.
  if (eng::CurrentScene().FindWithTag(Tags::ShopSlot)) ShopSlots = GridWithTag(Tags::ShopSlot);
}

}  // namespace game
