#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/data/data_asset.h"
#include "game/world/cell_game_area.h"

namespace game {

// The cell table: the cells of the sea that hold something, in search order. Its
// run-time fields start at false, empty and 0 whenever it is loaded.
//
// Beside the list it keeps an index from cell ID to the cells with that ID (the first
// is the one the generator populates) and the cells whose status a rebuild of the
// probe area can change, so that a rebuild does not scan the whole table. Whoever
// changes the list other than through AddCell, RemoveCell and Clear calls Reindex.
class GameCell : public eng::DataAsset {
 public:
  std::vector<CellGameArea> gameCell;

  // List indices of the cells with ID, first first; empty when there is none. Valid
  // until the list changes.
  std::span<const int> CellsWithId(int64_t id);
  int FirstWithId(int64_t id) {
    const auto& cells = CellsWithId(id);
    return cells.empty() ? -1 : cells.front();
  }
  // The list's search without the index: the first cell with ID, or -1.
  int FirstWithIdLinear(int64_t id) const;

  // The run-time fields as a fresh load leaves them (no story cell unlocked, nothing
  // created, no object counted), the authored ones as they stand in memory.
  void ForgetRunTimeState();

  void AddCell(CellGameArea cell);
  void RemoveCell(int index);
  void Clear();
  void Reindex();

  // Cells that are active or dirty (and maybe some that no longer are): the only ones
  // besides the probed ones whose status a rebuild can change. The generator keeps it
  // up to date; Reindex recomputes it.
  std::vector<int>& Watched() {
    EnsureIndex();
    return watched_;
  }
  // One number per cell for a pass over some of the cells to mark those it has seen
  // (a mark equal to the pass's NewMark), so that it needs neither a search nor a sort.
  std::vector<uint32_t>& Marks() {
    EnsureIndex();
    return marks_;
  }
  uint32_t NewMark();

 private:
  // One ID of the open-addressed index: its cells are order_[first, first + count).
  struct Slot {
    int64_t id = 0;
    int32_t first = 0;
    int32_t count = 0;  // 0: an empty slot
  };

  void EnsureIndex();
  const Slot* Find(int64_t id) const;

  std::vector<Slot> slots_;  // a power of two long, at most half full
  std::vector<int> order_;   // list indices grouped by ID, each group in list order
  size_t indexedSize_ = SIZE_MAX;
  std::vector<int> watched_;
  std::vector<uint32_t> marks_;
  uint32_t mark_ = 0;
};

}  // namespace game
