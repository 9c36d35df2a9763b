/*
 * Moves the contents of three grids between the running scene and an inventory asset. Grids are
 * found by tag; saving turns each placed item into a record, and loading empties a grid and
 * recreates the items from the records. Only kind, cell, count and filling make the trip, so a
 * recreated item takes the rest from its template and from the grid that creates it.
 */
#include "game/inventory/start_inventary.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_DATA_ASSET(StartInventary, [](eng::TypeBuilder<StartInventary>& t) {
  t.Field("ItemSlot", &StartInventary::ItemSlot);
  t.Field("FuelSlot", &StartInventary::FuelSlot);
  t.Field("Ars1Slot", &StartInventary::Ars1Slot);
  t.Field("tempalates", &StartInventary::tempalates);
  t.Field("config", &StartInventary::config);
});

namespace {

eng::GameObject* GridObject(const char* tag) { return eng::CurrentScene().FindWithTag(tag); }

}  // namespace

void StartInventary::SaveInventary() {
  if (eng::GameObject* o = GridObject(Tags::FuelSlot)) FillingInInventary(o, FuelSlot);
  if (eng::GameObject* o = GridObject(Tags::PlayerInventory)) FillingInInventary(o, ItemSlot);
  if (eng::GameObject* o = GridObject(Tags::ArsenalSlot_1)) FillingInInventary(o, Ars1Slot);
}

void StartInventary::LoadInventary() {
  if (eng::GameObject* o = GridObject(Tags::FuelSlot)) FillingOutInventory(o, FuelSlot, "FuelSlot");
  if (eng::GameObject* o = GridObject(Tags::PlayerInventory)) FillingOutInventory(o, ItemSlot, "ItemSlot");
  if (eng::GameObject* o = GridObject(Tags::ArsenalSlot_1)) FillingOutInventory(o, Ars1Slot, "Ars1Slot");
}

void StartInventary::FillingInInventary(eng::GameObject* slot, SaveTetrisSlot& saveslot) {
  auto* grid = slot->GetComponent<TetrisSlot>();
  if (!grid) return;
  std::vector<SaveTetrisItemSlot> records;
  for (TetrisItemSlot* placed : grid->Items())
    records.emplace_back(placed->startPosition, placed->CountInSlot, placed->Filling, placed->item.Get());
  // The list is replaced as a whole, so saving an empty grid clears the records of an earlier
  // save.
  saveslot.saveTetrisItemSlots = std::move(records);
}

const eng::GameObject* StartInventary::TemplateFor(const std::string& itemID) const {
  const eng::GameObject* found = nullptr;
  for (const eng::TemplateRef& t : tempalates) {
    const auto* placed = t.prototype ? t.prototype->GetComponent<TetrisItemSlot>() : nullptr;
    // The search goes on after a match so that a later template overrides an earlier one with the
    // same itemID.
    if (placed && placed->item && placed->item->itemID == itemID) found = t.prototype;
  }
  return found;
}

void StartInventary::FillingOutInventory(eng::GameObject* slot, const SaveTetrisSlot& saveslot, const char* field) {
  auto* grid = slot->GetComponent<TetrisSlot>();
  if (!grid) return;
  // Loading replaces what the grid holds, so that no item is left standing unlisted.
  for (TetrisItemSlot* placed : grid->Items()) {
    // The cells are freed at once instead of being left to the item's OnDestroy, because Fits
    // below tests the records against them.
    grid->TakeOut(*placed);
    eng::Destroy(placed->gameObject());
  }
  // An empty cell table means the grid is not set up yet; it is built here so that the records
  // have cells to land on.
  if (grid->grid.empty()) grid->InitializeGrid();
  for (size_t i = 0; i < saveslot.saveTetrisItemSlots.size(); ++i) {
    const SaveTetrisItemSlot& record = saveslot.saveTetrisItemSlots[i];
    // Names the record for the log: the second fuel record ends in ":
    // /FuelSlot/saveTetrisItemSlots/1".
    const std::string where = assetPath() + ": /" + field + "/saveTetrisItemSlots/" + std::to_string(i);
    TetrisItem* item = record.item.Get();
    const eng::GameObject* templ = item ? TemplateFor(item->itemID) : nullptr;
    if (!templ) {
      eng::Log::Error(where + ": no placed-item template for '" + (item ? item->itemID : std::string("(no item)")) +
                      "'; the record is skipped");
      continue;
    }
    // Earlier records already cover their cells, so when two overlap, the one first in the list
    // wins.
    if (!grid->Fits(item->itemSize, record.CellPosition)) {
      eng::Log::Error(where + ": the item does not fit the grid there (outside it or on covered cells); the record is skipped");
      continue;
    }
    TetrisItemSlot* placed = grid->Create(templ, item, record.CellPosition);
    if (!placed) continue;
    // Create is given neither count nor filling, so both are set afterwards. A stack recorded with
    // count 0 is still created, and its own Update then removes it.
    placed->CountInSlot = record.CountInSlot;
    placed->Filling = record.Filling;
    grid->FilledIn = true;
    eng::Log::Info("COunt: " + std::to_string(grid->itensInBag.size()));
  }
}

}  // namespace game
