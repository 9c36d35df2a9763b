/*
 * Implements one inventory grid: an array of 0/1 cells and a list of placed items that change
 * together. Pickups enter through addInFirstSpace, which merges into open stacks, then searches
 * for a free rectangle and hands its first cell to Create, which ends in Place. Place and TakeOut
 * are the two methods that change the list and the cells together, through SetCells.
 * Initialisation must come before the first search, since until then the grid measures 0 by 0
 * unless its fields were authored.
 */
#include "game/inventory/tetris_slot.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/weapons/ammunition_count.h"
#include "game/weapons/fuel.h"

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
  // The area and cell size above are refreshed even for a filled grid; this return protects the
  // cell array and its dimensions, which assign would wipe while the items stayed listed.
  if (FilledIn) return;
  // Without an inventory the grid becomes 0 by 0, and an item covering at least one cell fits
  // nowhere.
  Vec2Int slots = playerInventory ? playerInventory->SlotsOf(MyType) : Vec2Int{};
  maxGridX = slots.x;
  maxGridY = slots.y;
  grid.assign(static_cast<size_t>(maxGridX), std::vector<int>(static_cast<size_t>(maxGridY), 0));
}

bool TetrisSlot::Fits(ItemSize size, eng::Vec2 cell, const TetrisItemSlot* ignoring) const {
  const int x0 = static_cast<int>(cell.x), y0 = static_cast<int>(cell.y);
  const int w = size.Columns(), h = size.Rows();
  // The right and bottom limits are exclusive: in a grid 5 columns wide, an item 2 wide fits at x0
  // = 3 (3 + 2 = 5) but not at x0 = 4.
  if (x0 < 0 || y0 < 0 || x0 + w > maxGridX || y0 + h > maxGridY) return false;
  // The start cell of an item is relative to the grid it stands in, so its rectangle may be
  // discounted only when this grid lists it. Otherwise cells covered by other items would pass as
  // free.
  const bool own = ignoring && ignoring->item && Lists(*ignoring);
  auto ownCell = [&](int x, int y) {
    const int ox = static_cast<int>(ignoring->startPosition.x), oy = static_cast<int>(ignoring->startPosition.y);
    return x >= ox && y >= oy && x < ox + ignoring->item->itemSize.Columns() && y < oy + ignoring->item->itemSize.Rows();
  };
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (IsCovered(x, y) && !(own && ownCell(x, y))) return false;
  return true;
}

void TetrisSlot::Place(TetrisItemSlot& item, eng::Vec2 cell) {
  // The old cells must be freed before the new ones are covered. On a move by one column within
  // the same grid the two rectangles overlap, and the reverse order would clear cells just set.
  // When both handles name the same grid, the second TakeOut finds the item unlisted and does
  // nothing.
  if (TetrisSlot* from = item.old_slot.Get()) from->TakeOut(item);
  if (TetrisSlot* from = item.slots.Get()) from->TakeOut(item);
  if (item.item) SetCells(cell, item.item->itemSize, 1);
  itensInBag.emplace_back(&item);
  // The array now holds placed items: the grid's own initialisation, if still to come, keeps it.
  FilledIn = true;
  // Updated after TakeOut, which relies on the previous start cell to know what to free.
  item.startPosition = cell;
  item.slots = this;
  item.old_slot = this;
  if (auto* rt = item.GetComponent<eng::RectTransform>()) {
    if (item.transform()->parent() != transform()) rt->SetParent(transform(), false);
  } else if (item.transform()->parent() != transform()) {
    item.transform()->SetParent(transform(), false);
  }
  item.OldParent = transform();
  item.NewParent = transform();
  item.PlaceAtCell(cell, cellSize);
}

void TetrisSlot::TakeOut(TetrisItemSlot& item) {
  for (auto it = itensInBag.begin(); it != itensInBag.end(); ++it) {
    if (it->Get() == &item) {
      itensInBag.erase(it);
      // The rectangle is rebuilt from the item's start cell and size, so both must still be what
      // they were when it was placed. Returning at once also avoids using the iterator that erase
      // has invalidated.
      if (item.item) SetCells(item.startPosition, item.item->itemSize, 0);
      return;
    }
  }
}

TetrisItemSlot* TetrisSlot::Create(const eng::GameObject* templ, TetrisItem* item, eng::Vec2 cell) {
  if (!templ) return nullptr;
  eng::GameObject* o = eng::Instantiate(*templ, eng::Vec3(), 0, transform());
  o->transform()->SetLocalScale(eng::Vec2(1, 1));
  auto* placed = o->GetComponent<TetrisItemSlot>();
  if (!placed) {
    eng::Log::Error("the placed-item template '" + templ->name + "' has no TetrisItemSlot");
    eng::Destroy(o);
    return nullptr;
  }
  placed->item.asset = item;
  placed->item.path = item ? item->assetPath() : std::string();
  const auto side = static_cast<float>(config ? config->SizeCell : static_cast<int>(cellSize.x));
  placed->size = eng::Vec2(side, side);
  placed->ID = eng::NewGuid();
  // With both grid handles null, Place has no earlier grid to take the new item out of.
  placed->slots = nullptr;
  placed->old_slot = nullptr;
  Place(*placed, cell);
  placed->FitToCells();
  return placed;
}

// Tries each cell as the top-left corner, going down a column before moving to the next, and
// leaves the cells of the first free rectangle in posItemNaBag, corner first. For an item 2 wide
// and 1 high in an otherwise empty 3 by 2 grid with (0, 0) covered, the next try is (0, 1), which
// succeeds with (0, 1) and (1, 1).
bool TetrisSlot::FindFirstSpace(ItemSize size) {
  const int w = size.Columns(), h = size.Rows();
  posItemNaBag.clear();
  for (int x = 0; x < maxGridX; ++x) {
    for (int y = 0; y < maxGridY; ++y) {
      bool usable = true;
      for (int dy = 0; dy < h && usable; ++dy) {
        for (int dx = 0; dx < w; ++dx) {
          if (x + dx < maxGridX && y + dy < maxGridY && !IsCovered(x + dx, y + dy)) {
            posItemNaBag.emplace_back(static_cast<float>(x + dx), static_cast<float>(y + dy));
          } else {
            // One covered or outside cell rejects the whole corner, so the cells gathered for it
            // must go before the next try.
            posItemNaBag.clear();
            usable = false;
            break;
          }
        }
      }
      if (usable && static_cast<int>(posItemNaBag.size()) == w * h) return true;
    }
  }
  posItemNaBag.clear();
  return false;
}

bool TetrisSlot::addInFirstSpace(TetrisItem* item, eng::GameObject* T, const eng::RecordRef<ActionObject>& missionOBJ) {
  if (!item || !T) return false;
  int a = item->currentStackSize;
  // A count carried by the world object overrides the item's own stack size and is also written
  // back into the item.
  if (const int* counted = CountBulletOf(*T)) {
    a = *counted;
    item->currentStackSize = a;
  }
  for (TetrisItemSlot* p : Items()) {
    if (!p->item || p->item->itemID != item->itemID) continue;
    const int c = p->CountInSlot, m = p->item->MaxStackSize;
    // With c = 20, a = 15 and m = 30 the sum is 5 over, so the stack is filled to 30, a drops by
    // 10 and 5 go on to the next stack. With a = 10 the result is 0 and the whole amount is
    // merged.
    if (c + a - m <= 0) {
      p->CountInSlot = c + a;
      return true;
    }
    p->CountInSlot = m;
    a -= m - c;
  }
  if (!FindFirstSpace(item->itemSize)) {
    if (auto e = eng::EventBus::CreateEvent(Events::OnImportantNotification))
      eng::EventBus::Trigger(e->SetString("message", "НЕТ МЕСТА В РЮКЗАКЕ"));
    return false;
  }
  // A copy, not a reference, because the list is cleared on the next line.
  const eng::Vec2 cell = posItemNaBag.front();
  posItemNaBag.clear();
  TetrisItemSlot* placed = Create(prefabSlot.prototype, item, cell);
  if (!placed) return false;
  placed->CountInSlot = a;
  // Replaces the tag that came from the template, so the placed item keeps the tag of the object
  // picked up.
  placed->gameObject()->tag = T->tag;
  placed->missionOBJ = missionOBJ;
  if (ActionObject* step = missionOBJ.Get()) {
    if (step->WhatToDo == TypeOfAction::Take) {
      // Set before the event goes out, so that its handlers already see the step as done.
      step->Deactivate = true;
      if (auto e = eng::EventBus::CreateEvent(Events::OnDeactivateActiveOBJ)) eng::EventBus::Trigger(*e);
    }
    if (step->WhatToDo == TypeOfAction::Deliver)
      if (auto e = eng::EventBus::CreateEvent(Events::OnShowMissionTarget)) eng::EventBus::Trigger(*e);
  }
  // Fuel keeps the filling level of the object picked up, while a buoy starts at 100.
  if (T->CompareTag(Tags::Fuel)) {
    if (auto* fuel = T->GetComponent<Fuel>()) placed->Filling = fuel->Filling;
  } else if (T->CompareTag(Tags::Buoy)) {
    placed->Filling = 100;
  }
  eng::Log::Info("COunt: " + std::to_string(itensInBag.size()));
  return true;
}

// Skips handles whose item is gone, so the result can be shorter than itensInBag. It is a
// snapshot, and later changes to the list do not reach it.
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

bool TetrisSlot::Lists(const TetrisItemSlot& item) const {
  return std::any_of(itensInBag.begin(), itensInBag.end(), [&](const auto& ref) { return ref.Get() == &item; });
}

// Cells outside the array count as uncovered, so a caller must check the bounds itself, as Fits
// and FindFirstSpace do.
bool TetrisSlot::IsCovered(int x, int y) const {
  if (x < 0 || y < 0 || static_cast<size_t>(x) >= grid.size()) return false;
  const auto& column = grid[static_cast<size_t>(x)];
  return static_cast<size_t>(y) < column.size() && column[static_cast<size_t>(y)] == 1;
}

// Clips the rectangle to the array instead of failing: starting at (-1, 0) with 2 columns, it
// writes column 0 alone.
void TetrisSlot::SetCells(eng::Vec2 start, ItemSize size, int value) {
  int x0 = static_cast<int>(start.x), y0 = static_cast<int>(start.y);
  int w = size.Columns(), h = size.Rows();
  for (int x = std::max(x0, 0); x < x0 + w && static_cast<size_t>(x) < grid.size(); ++x) {
    auto& column = grid[static_cast<size_t>(x)];
    for (int y = std::max(y0, 0); y < y0 + h && static_cast<size_t>(y) < column.size(); ++y)
      column[static_cast<size_t>(y)] = value;
  }
}

}  // namespace game
