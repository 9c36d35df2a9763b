#include "game/inventory/tetris_slot.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_item_slot.h"

namespace game {

SHEEP_COMPONENT(TetrisSlot, [](eng::TypeBuilder<TetrisSlot>& t) {
  t.Field("grid", &TetrisSlot::grid);
  t.Field("playerInventory", &TetrisSlot::playerInventory);
  t.Field("itensInBag", &TetrisSlot::itensInBag);
  t.Field("maxGridX", &TetrisSlot::maxGridX);
  t.Field("maxGridY", &TetrisSlot::maxGridY);
  t.Field("prefabSlot", &TetrisSlot::prefabSlot);
  t.Field("cellSize", &TetrisSlot::cellSize);
  t.Field("posItemNaBag", &TetrisSlot::posItemNaBag);
  t.Field("MyType", &TetrisSlot::MyType);
  t.Field("config", &TetrisSlot::config);
  t.Field("FilledIn", &TetrisSlot::FilledIn);
});

void TetrisSlot::Start() { InitializeGrid(); }

void TetrisSlot::InitializeGrid() {
  playerInventory = eng::CurrentScene().FindObjectOfType<TetrisInventory>();
  if (config) {
    config->SetSizeInventoryArea(gameObject(), MyType);
    cellSize = eng::Vec2(static_cast<float>(config->SizeCell), static_cast<float>(config->SizeCell));
  }
  if (FilledIn) return;
  Vec2Int slots = playerInventory ? playerInventory->SlotsOf(MyType) : Vec2Int{};
  maxGridX = slots.x;
  maxGridY = slots.y;
  grid.assign(static_cast<size_t>(maxGridX), std::vector<int>(static_cast<size_t>(maxGridY), 0));
}

std::vector<TetrisItemSlot*> TetrisSlot::Items() const {
  std::vector<TetrisItemSlot*> out;
  out.reserve(itensInBag.size());
  for (const auto& ref : itensInBag)
    if (TetrisItemSlot* item = ref.Get()) out.push_back(item);
  return out;
}

TetrisItemSlot* TetrisSlot::FirstItem() const {
  for (const auto& ref : itensInBag)
    if (TetrisItemSlot* item = ref.Get()) return item;
  return nullptr;
}

bool TetrisSlot::IsCovered(int x, int y) const {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= grid.size()) return false;
  const auto& column = grid[static_cast<size_t>(x)];
  return static_cast<size_t>(y) < column.size() && column[static_cast<size_t>(y)] == 1;
}

void TetrisSlot::SetCells(eng::Vec2 start, eng::Vec2 itemSize, int value) {
  int x0 = static_cast<int>(start.x), y0 = static_cast<int>(start.y);
  int w = static_cast<int>(itemSize.x), h = static_cast<int>(itemSize.y);
  for (int x = std::max(x0, 0); x < x0 + w && static_cast<size_t>(x) < grid.size(); ++x) {
    auto& column = grid[static_cast<size_t>(x)];
    for (int y = std::max(y0, 0); y < y0 + h && static_cast<size_t>(y) < column.size(); ++y)
      column[static_cast<size_t>(y)] = value;
  }
}

void TetrisSlot::RemoveFromBag(const std::string& id) {
  for (auto it = itensInBag.begin(); it != itensInBag.end(); ++it) {
    if (TetrisItemSlot* item = it->Get(); item && item->ID == id) {
      itensInBag.erase(it);
      return;
    }
  }
}

}  // namespace game
