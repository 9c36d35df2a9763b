/*
 * Works out the cell size from the screen height and applies SizeCell to a grid's rectangle and
 * layout.
 */
#include "game/inventory/inventory_config.h"

#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "engine/hud/grid_layout_group.h"
#include "engine/hud/rect_transform.h"
#include "game/inventory/tetris_inventory.h"

namespace game::Inventory {

SHEEP_DATA_ASSET(InventoryConfig, [](eng::TypeBuilder<InventoryConfig>& t) {
  t.Field("SizeCell", &InventoryConfig::SizeCell);
});

// A height of 1080 gives 90; 1062 gives 88.5 and so 88. The float division keeps the half for the
// rounding.
int InventoryConfig::CellSizeFor(int screenHeight) {
  return eng::Mathf::RoundToInt(static_cast<float>(screenHeight) / 12.0f);
}

void InventoryConfig::SetSizeInventoryArea(eng::GameObject* obj, TypeInventory type) const {
  TetrisInventory* inventory = TetrisInventory::instanceTetris.Get();
  if (!obj || !inventory) return;
  // The slot counts scale the cell: 5 by 4 slots at a SizeCell of 90 make a rectangle of 450 by
  // 360.
  Vec2Int slots = inventory->SlotsOf(type);
  auto cell = static_cast<float>(SizeCell);
  if (auto* rect = obj->GetComponent<eng::RectTransform>())
    rect->SetSize(eng::Vec2(cell * static_cast<float>(slots.x), cell * static_cast<float>(slots.y)));
  if (auto* layout = obj->GetComponent<eng::GridLayoutGroup>()) layout->cellSize = eng::Vec2(cell, cell);
}

}  // namespace game::Inventory
