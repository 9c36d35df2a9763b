/*
 * Runs a placed item from its first frame to its removal: badges, description, dragging, use by
 * click and dropping into the sea. A drag passes through OnBeginDrag, OnDrag and OnEndDrag, which
 * hands over to EndOnInterface or DropIntoSea and falls back to BackToOldPlace. During the drag
 * slots and NewParent name the destination, while old_slot, OldParent and oldPosition remember the
 * origin; a refused drop relies on these staying untouched until it ends. Removal goes through
 * eng::Destroy, and OnDestroy then takes the item out of its grids.
 */
#include "game/inventory/tetris_item_slot.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/guid.h"
#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/hud/event_system.h"
#include "engine/hud/pointer_event_data.h"
#include "game/core/event_names.h"
#include "game/core/tags.h"
#include "game/dialogue/ui_manager.h"
#include "game/inventory/collectable.h"
#include "game/inventory/functionalities.h"
#include "game/inventory/tetris_item.h"
#include "game/inventory/tetris_list_itens.h"
#include "game/inventory/tetris_slot.h"
#include "engine/events/event_bus.h"
#include "game/submarine/player_controller.h"
#include "game/world/monstr_cell_manager.h"
#include "game/weapons/ammunition_count.h"
#include "game/weapons/fuel.h"
#include "game/weapons/torpedo.h"
#include "engine/core/random.h"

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
  t.RuntimeField("missionOBJ", &TetrisItemSlot::missionOBJ);
  t.Field("GO_CountItem", &TetrisItemSlot::GO_CountItem);
  t.Field("GO_FillingItem", &TetrisItemSlot::GO_FillingItem);
  t.Field("T_CountItem", &TetrisItemSlot::T_CountItem);
  t.Field("T_FillingItem", &TetrisItemSlot::T_FillingItem);
  t.Method("clicked", &TetrisItemSlot::clicked);
}

SHEEP_COMPONENT(TetrisItemSlot, &TetrisItemSlot::Fields);

namespace {

// Formats a pair for the log with one decimal each: 2 and 0.5 give "(2.0, 0.5)".
std::string Pair(float x, float y) {
  auto one = [](float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
    return std::string(buf);
  };
  return "(" + one(x) + ", " + one(y) + ")";
}

void ClearDescription() {
  if (auto* f = eng::CurrentScene().FindObjectOfType<Functionalities>()) f->changeDescription("", "", 0, "", {});
}

}  // namespace

std::string TetrisItemSlot::FillingText(float filling) {
  // lround rounds halves away from zero: 62.5 shows "63%", and 0.4 shows a bare "%".
  long whole = std::lround(filling);
  return (whole == 0 ? std::string() : std::to_string(whole)) + "%";
}

void TetrisItemSlot::PlaceAtCell(eng::Vec2 cell, eng::Vec2 cellSize) {
  // RT_slot is set in Awake; the lookup serves a call that comes before it.
  eng::RectTransform* rt = RT_slot ? RT_slot.Get() : GetComponent<eng::RectTransform>();
  if (!rt) return;
  rt->anchorMin = rt->anchorMax = rt->pivot = eng::Vec2(0, 1);
  // Rows count downwards while the anchored y grows upwards, hence the minus: cell (2, 1) with
  // cells of 100 × 100 lands at (200, -100).
  rt->anchoredPosition = eng::Vec2(cell.x * cellSize.x, -(cell.y * cellSize.y));
}

void TetrisItemSlot::FitToCells() {
  eng::RectTransform* rt = RT_slot ? RT_slot.Get() : GetComponent<eng::RectTransform>();
  // With cells of 100 × 100, an item of 2 × 3 cells gets a rectangle of 200 × 300.
  if (rt && item) rt->SetSize(eng::Vec2(size.x * item->itemSize.x, size.y * item->itemSize.y));
  if (icon && item) icon->sprite = item->itemIcon;
}

void TetrisItemSlot::Awake() {
  RT_slot = GetComponent<eng::RectTransform>();
  // An ID that is already set is kept; only an empty one is filled.
  if (ID.empty()) ID = eng::NewGuid();
}

void TetrisItemSlot::Start() {
  // Decided once, so a later change of MaxStackSize does not switch the badge or the rule for
  // removal. Without an item it is false and the element counts as a stack.
  loose = item && item->MaxStackSize == 1;
  OldParent = transform()->parent();
  old_slot = slots;
  FitToCells();
}

void TetrisItemSlot::Update() {
  if (GO_CountItem) {
    bool counted = CountInSlot > 1;
    GO_CountItem->SetActive(counted);
    if (counted && T_CountItem) T_CountItem->text = std::to_string(CountInSlot);
  }
  // Only one of the two amounts decides removal: a single unit with Filling 40 stays even at
  // CountInSlot 0, and a stack ignores Filling.
  if (loose) {
    if (GO_FillingItem) GO_FillingItem->SetActive(true);
    if (T_FillingItem) T_FillingItem->text = FillingText(Filling);
    if (Filling <= 0) eng::Destroy(gameObject());
  } else if (CountInSlot <= 0) {
    eng::Destroy(gameObject());
  }
}

void TetrisItemSlot::OnDestroy() {
  // During a drag the two references can name different grids, so both are asked. At rest they
  // name the same one, and clicked has already taken the item out, so TakeOut must accept an item
  // the grid no longer holds.
  if (old_slot) old_slot->TakeOut(*this);
  if (slots) slots->TakeOut(*this);
}

void TetrisItemSlot::RefreshListInBag() {
  if (old_slot) old_slot->TakeOut(*this);
}

void TetrisItemSlot::RefreshListInBag(const std::string& id) {
  if (!slots) return;
  for (TetrisItemSlot* placed : slots->Items())
    if (placed->ID == id) {
      // The entry is found by ID, so it may be a different element from the one this is called on.
      slots->TakeOut(*placed);
      return;
    }
}

void TetrisItemSlot::RefreshListInBag(const std::string& id, eng::Transform* T) {
  if (T) transform()->SetParent(T, true);
  RefreshListInBag(id);
}

void TetrisItemSlot::OnPointerEnter(const eng::PointerEventData& e) {
  eng::GameObject* under = e.pointerEnter.Get();
  // The pointer may be over a child such as a badge, so the item is looked up through the parents;
  // this element serves when none is found.
  TetrisItemSlot* shown = under ? under->GetComponentInParent<TetrisItemSlot>() : nullptr;
  if (!shown) shown = this;
  if (!shown->item) return;
  const TetrisItem& it = *shown->item.Get();
  eng::Log::Info(it.itemName);
  if (auto* f = eng::CurrentScene().FindObjectOfType<Functionalities>())
    f->changeDescription(it.itemName, it.itemDescription, it.getAtt1(), it.rarity, it.getAtt1Icon());
}

void TetrisItemSlot::OnPointerExit(const eng::PointerEventData&) { ClearDescription(); }

void TetrisItemSlot::SetBlocksRaycasts(bool on) {
  if (auto* group = GetComponent<eng::CanvasGroup>()) group->blocksRaycasts = on;
}

void TetrisItemSlot::OnBeginDrag(const eng::PointerEventData&) {
  if (RT_slot) oldPosition = RT_slot->anchoredPosition;
  // While the group blocks no raycasts, the pointer reaches what lies under the dragged element.
  // OnEndDrag depends on this when it asks whether the pointer is over the interface.
  SetBlocksRaycasts(false);
}

// The item keeps covering its old cells while it is dragged: a pick-up in the
// meantime cannot land there and then be overlapped when the drop is refused. The
// drop still treats those cells as free (TetrisSlot::Fits ignoring the item).
void TetrisItemSlot::OnDrag(const eng::PointerEventData& e) {
  if (RT_slot) RT_slot->anchoredPosition = RT_slot->anchoredPosition + e.delta;
}

void TetrisItemSlot::OnEndDrag(const eng::PointerEventData& e) {
  if (eng::EventSystem::Get().IsPointerOverHUD(e.position)) {
    // DropIntoSea returns false before changing anything, so going back has nothing to undo.
    EndOnInterface();
  } else if (!DropIntoSea()) {
    BackToOldPlace();
  }
  // Switched back on after every outcome, and only after the pointer test above; otherwise the
  // item could not be picked up again.
  SetBlocksRaycasts(true);
}

void TetrisItemSlot::BackToOldPlace() {
  // The parent is restored before the position, because oldPosition was measured relative to the
  // old parent.
  if (RT_slot && OldParent && transform()->parent() != OldParent.Get()) RT_slot->SetParent(OldParent.Get(), false);
  NewParent = OldParent;
  slots = old_slot;
  if (RT_slot) RT_slot->anchoredPosition = oldPosition;
}

void TetrisItemSlot::EndOnInterface() {
  // A usable item is used by a click, never placed by a drop: it goes back where it was.
  if (!item || item->usable || !RT_slot) {
    BackToOldPlace();
    return;
  }
  // Moved under the new parent before the position is read, so that anchoredPosition is relative
  // to the grid the cell is worked out for.
  if (NewParent && transform()->parent() != NewParent.Get()) RT_slot->SetParent(NewParent.Get(), true);
  const eng::Vec2 p = RT_slot->anchoredPosition;
  // floor rather than a plain cast: x = -5 with cells of 100 gives column -1 and is refused below,
  // where a cast would give 0. For p = (250, -130) the cell is (2, 1), fabs turning the downward y
  // into a row.
  const int X = static_cast<int>(std::floor(p.x / size.x));
  const int Y = static_cast<int>(std::floor(std::fabs(p.y / size.y)));
  eng::Log::Info("Slot :(" + std::to_string(X) + ", " + std::to_string(Y) + ")");
  TetrisSlot* target = slots.Get();
  const int w = item->itemSize.Columns(), h = item->itemSize.Rows();
  // X + w - 1 is the last column covered and must stay below maxGridX: width 2 at column 3 reaches
  // column 4, which fits 5 columns but not 4. The null test comes first because the limits are
  // read from target.
  if (!target || X + w - 1 >= target->maxGridX || X < 0 || Y < 0 || Y + h - 1 >= target->maxGridY) {
    BackToOldPlace();
    return;
  }
  eng::Log::Info("Максимальный размер пакета Y: " + std::to_string(target->maxGridY) +
                 "Текущий: " + std::to_string(Y + h - 1));
  eng::Log::Info("Максимальный размер пакета Х: " + std::to_string(target->maxGridX) +
                 "Текущий: " + std::to_string(X + w - 1));
  const eng::Vec2 cell(static_cast<float>(X), static_cast<float>(Y));
  // Passing this item lets it overlap its own old cells, so a wide item can shift by a single
  // cell.
  if (!target->Fits(item->itemSize, cell, this)) {
    eng::Log::Info("nao deu" + Pair(startPosition.x, startPosition.y));
    slots = old_slot;
    // A refused drop on covered cells still sends the item to the end of its list.
    if (TetrisSlot* home = old_slot.Get()) home->Place(*this, startPosition);
    else BackToOldPlace();
    return;
  }
  target->Place(*this, cell);
  // Reaching the fuel or cartridge grid completes an Employ step; other grids and other kinds of
  // step leave it alone. Deactivate is set before the event goes out, so listeners already see the
  // step as done.
  if (ActionObject* step = missionOBJ.Get();
      step && step->WhatToDo == TypeOfAction::Employ &&
      (target->MyType == TypeInventory::Fuel || target->MyType == TypeInventory::Catridge)) {
    step->Deactivate = true;
    if (auto e = eng::EventBus::CreateEvent(Events::OnDeactivateActiveOBJ)) eng::EventBus::Trigger(e->SetBool("gameItems", true));
  }
  eng::Log::Info("Position: " + Pair(RT_slot->anchoredPosition.x, RT_slot->anchoredPosition.y));
}

bool TetrisItemSlot::DropIntoSea() {
  eng::Scene& scene = eng::CurrentScene();
  auto* sub = scene.FindObjectOfType<PlayerController>();
  auto* catalogue = scene.FindObjectOfType<TetrisListItens>();
  if (!sub || !catalogue || !item) return false;
  const eng::TemplateRef* world = nullptr;
  // itens and prefabs run in parallel, and itens is filled only in the catalogue's Start, so the
  // loop is bounded by both lengths. The match is by itemName, not itemID, and the first one wins.
  for (size_t i = 0; i < catalogue->itens.size() && i < catalogue->prefabs.size(); ++i)
    if (catalogue->itens[i] && catalogue->itens[i]->itemName == item->itemName) {
      world = &catalogue->prefabs[i];
      break;
    }
  if (!world || !*world) return false;
  const eng::Vec3 at = sub->transform()->position();
  // Both offsets are at least 1, so the copy appears to the right of and above the submarine's
  // position, at depth 0.
  const float r1 = eng::Random::Range(1, 2.5f), r2 = eng::Random::Range(1, 2);
  // Standing as the world template is authored, like the copies the generator makes.
  eng::GameObject* copy = eng::InstantiateAsAuthored(*world, eng::Vec3(at.x + r1, at.y + r2, 0));
  const std::string& tag = gameObject()->tag;
  // Fuel takes its filling along and ammunition its count; an item with another tag passes on
  // neither. The tag read is that of this HUD element, not of the copy.
  if (tag == Tags::Fuel) {
    if (auto* c = copy->GetComponent<Fuel>()) c->Filling = Filling;
  } else if (tag == Tags::Bullet || tag == Tags::Torpedo || tag == Tags::ETorpedo) {
    if (int* rounds = CountBulletOf(*copy)) *rounds = CountInSlot;
  }
  ActionObject* step = missionOBJ.Get();
  // The mission step follows the item into the sea: it points at the copy, and the copy points
  // back at it.
  if (auto* cell = copy->GetComponent<MonstrCellManager>(); cell && step) {
    step->WorkPiece = copy;
    cell->missionOBJ = missionOBJ;
    // The step is the story line's own record, so the line already holds the change.
    eng::GameObject* holder = scene.FindWithTag(Tags::UI_Manager);
    UI_Manager* dialogue = holder ? holder->GetComponent<UI_Manager>() : nullptr;
    // Only a Take step that is not yet done moves the dialogue.
    if (dialogue && !step->Deactivate && step->WhatToDo == TypeOfAction::Take) dialogue->ContinueDialogue(-1);
  }
  // Comes last, after the copy has received this item's amount and mission step.
  eng::Destroy(gameObject());
  return true;
}

void TetrisItemSlot::clicked() {
  if (!item || !item->usable) return;
  item->Use();
  // Frees the cells immediately instead of waiting for OnDestroy.
  if (slots) slots->TakeOut(*this);
  eng::Destroy(gameObject());
  // The element goes while the pointer is still over it, so its description is cleared here rather
  // than left to OnPointerExit.
  ClearDescription();
}

}  // namespace game
