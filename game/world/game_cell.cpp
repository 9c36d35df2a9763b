/*
 * Keeps the cell list searchable by ID without scanning it. Reindex builds all that stands beside
 * the list: the list indices grouped by ID, a hash table pointing at each group, the watched cells
 * and the marks. CellsWithId and NewMark go through EnsureIndex first, which rebuilds when the
 * list's length has changed.
 */
#include "game/world/game_cell.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "game/world/cell_grid.h"

namespace game {

namespace {

size_t SlotOf(int64_t id, size_t mask) {
  return static_cast<size_t>((static_cast<uint64_t>(id) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}

}  // namespace

std::span<const int> GameCell::CellsWithId(int64_t id) {
  EnsureIndex();
  const Slot* slot = Find(id);
  if (!slot) return {};
  return {order_.data() + slot->first, static_cast<size_t>(slot->count)};
}

const GameCell::Slot* GameCell::Find(int64_t id) const {
  if (slots_.empty()) return nullptr;
  const size_t mask = slots_.size() - 1;
  // Probing stops at an empty slot, and there is one because at most half the table is used.
  // Emptiness is told by count, so 0 can be looked up like any other ID.
  for (size_t i = SlotOf(id, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.count == 0) return nullptr;
    if (slot.id == id) return &slot;
  }
}

int GameCell::FirstWithIdLinear(int64_t id) const {
  for (size_t i = 0; i < gameCell.size(); ++i)
    if (gameCell[i].ID == id) return static_cast<int>(i);
  return -1;
}

void GameCell::AddCell(CellGameArea cell) {
  gameCell.push_back(std::move(cell));
  Reindex();
}

void GameCell::RemoveCell(int index) {
  if (index < 0 || index >= static_cast<int>(gameCell.size())) return;
  gameCell.erase(gameCell.begin() + index);
  Reindex();
}

void GameCell::ForgetRunTimeState() {
  for (CellGameArea& cell : gameCell) {
    cell.CanShowStoryObject = false;
    cell.CreateMonster.clear();
    for (GeneratorOBJ& object : cell.monster) object.CountRegenerate = 0;
  }
}

void GameCell::Clear() {
  gameCell.clear();
  Reindex();
}

void GameCell::Reindex() {
  order_.resize(gameCell.size());
  for (size_t i = 0; i < gameCell.size(); ++i) order_[i] = static_cast<int>(i);
  // The stable sort keeps list order within an ID, so the front of a group is the first such cell.
  // IDs 7, 3, 7 give the order 1, 0, 2, with ID 3 at first 0, count 1 and ID 7 at first 1, count
  // 2.
  std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) { return gameCell[a].ID < gameCell[b].ID; });
  size_t size = 16;
  while (size < 2 * gameCell.size()) size *= 2;
  slots_.assign(size, Slot{});
  for (size_t g = 0; g < order_.size();) {
    size_t end = g;
    const int64_t id = gameCell[order_[g]].ID;
    while (end < order_.size() && gameCell[order_[end]].ID == id) ++end;
    size_t i = SlotOf(id, size - 1);
    while (slots_[i].count != 0) i = (i + 1) & (size - 1);
    slots_[i] = {id, static_cast<int32_t>(g), static_cast<int32_t>(end - g)};
    g = end;
  }
  watched_.clear();
  for (size_t i = 0; i < gameCell.size(); ++i)
    if (gameCell[i].CellisActive || gameCell[i].Dirt) watched_.push_back(static_cast<int>(i));
  marks_.assign(gameCell.size(), 0);
  mark_ = 0;
  indexedSize_ = gameCell.size();
}

uint32_t GameCell::NewMark() {
  EnsureIndex();
  if (++mark_ == 0) {  // wrapped: no old mark may equal a new one
    std::fill(marks_.begin(), marks_.end(), 0);
    mark_ = 1;
  }
  return mark_;
}

// Only a changed length is noticed: replacing a cell or editing an ID in place leaves the index
// stale until Reindex is called.
void GameCell::EnsureIndex() {
  if (indexedSize_ != gameCell.size()) Reindex();
}

SHEEP_DATA_ASSET(GameCell, [](eng::TypeBuilder<GameCell>& t) { t.Field("gameCell", &GameCell::gameCell); });

}  // namespace game

