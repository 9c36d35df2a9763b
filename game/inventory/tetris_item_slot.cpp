#include "game/inventory/tetris_item_slot.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/guid.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_slot.h"

namespace game {

void TetrisItemSlot::Fields(eng::TypeBuilder<TetrisItemSlot>& t) {
  t.Field("ID", &TetrisItemSlot::ID);
  t.Field("size", &TetrisItemSlot::size);
  t.Field("item", &TetrisItemSlot::item);
  t.Field("startPosition", &TetrisItemSlot::startPosition);
  t.Field("oldPosition", &TetrisItemSlot::oldPosition);
  t.Field("icon", &TetrisItemSlot::icon);
  t.Field("slots", &TetrisItemSlot::slots);
  t.Field("NewParent", &TetrisItemSlot::NewParent);
  t.Field("OldParent", &TetrisItemSlot::OldParent);
  t.Field("CountInSlot", &TetrisItemSlot::CountInSlot);
  t.Field("Filling", &TetrisItemSlot::Filling);
  t.Field("old_slot", &TetrisItemSlot::old_slot);
  t.Field("GO_CountItem", &TetrisItemSlot::GO_CountItem);
  t.Field("GO_FillingItem", &TetrisItemSlot::GO_FillingItem);
  t.Field("T_CountItem", &TetrisItemSlot::T_CountItem);
  t.Field("T_FillingItem", &TetrisItemSlot::T_FillingItem);
}

SHEEP_COMPONENT(TetrisItemSlot, &TetrisItemSlot::Fields);

std::string TetrisItemSlot::FillingText(float filling) {
  long whole = std::lround(filling);
  return (whole == 0 ? std::string() : std::to_string(whole)) + "%";
}

void TetrisItemSlot::PlaceAtCell(eng::Vec2 cell, eng::Vec2 cellSize) {
  eng::RectTransform* rt = RT_slot ? RT_slot.Get() : GetComponent<eng::RectTransform>();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = rt->pivot = eng::Vec2(0, 1);
  rt->anchoredPosition = eng::Vec2(cell.x * cellSize.x, -(cell.y * cellSize.y));
}

void TetrisItemSlot::Awake() {
  RT_slot = GetComponent<eng::RectTransform>();
  // Items authored in a scene come without one; whoever places an item gives it a fresh one anyway.
  if (ID.empty()) ID = eng::NewGuid();
}

void TetrisItemSlot::Start() {
  loose = item && item->MaxStackSize == 1;
  OldParent = transform()->parent();
  old_slot = slots;
  if (icon && item) icon->sprite = item->itemIcon;
  if (RT_slot && item) RT_slot->SetSize(eng::Vec2(size.x * item->itemSize.x, size.y * item->itemSize.y));
}

void TetrisItemSlot::Update() {
  if (GO_CountItem) {
    bool counted = CountInSlot > 1;
    GO_CountItem->SetActive(counted);
    if (counted && T_CountItem) T_CountItem->text = std::to_string(CountInSlot);
  }
  if (loose) {
    if (GO_FillingItem) GO_FillingItem->SetActive(true);
    if (T_FillingItem) T_FillingItem->text = FillingText(Filling);
    if (Filling <= 0) eng::Destroy(gameObject());
  } else if (CountInSlot <= 0) {
    eng::Destroy(gameObject());
  }
}

void TetrisItemSlot::OnDestroy() {
  if (slots && item) slots->SetCells(startPosition, item->itemSize, 0);
  if (old_slot) old_slot->RemoveFromBag(ID);
}

}  // namespace game
