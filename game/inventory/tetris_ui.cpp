/*
 * Sizes the background area from the config at start and fills it with copies of the first cell,
 * as many as the inventory's dimensions for this kind of grid require.
 */
#include "game/inventory/tetris_ui.h"

#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "game/inventory/tetris_inventory.h"

namespace game {

void TetrisUI::Fields(eng::TypeBuilder<TetrisUI>& t) {
  t.Field("playerInventory", &TetrisUI::playerInventory);
  t.Field("slotPrefab", &TetrisUI::slotPrefab);
  t.Field("config", &TetrisUI::config);
  t.Field("MyType", &TetrisUI::MyType);
}

SHEEP_COMPONENT(TetrisUI, &TetrisUI::Fields);

void TetrisUI::Start() {
  playerInventory = TetrisInventory::instanceTetris;
  if (config) config->SetSizeInventoryArea(gameObject(), MyType);
  if (!playerInventory || !slotPrefab) return;
  Vec2Int slots = playerInventory->SlotsOf(MyType);
  const eng::GameObject& cell = *slotPrefab;
  // Counting starts at 1 because the first cell already exists: a 4 by 3 grid needs 11 copies.
  for (int i = 1; i < slots.x * slots.y; ++i) eng::Instantiate(cell, cell.transform()->position(), 0, transform());
}

}  // namespace game
