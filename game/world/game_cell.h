#pragma once
#include <cstdint>
#include <unordered_map>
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

  // List indices of the cells with ID, first first; empty when there is none.
  const std::vector<int>& CellsWithId(int64_t id);
  int FirstWithId(int64_t id) {
    const auto& cells = CellsWithId(id);
    return cells.empty() ? -1 : cells.front();
  }
  // The list's search without the index: the first cell with ID, or -1.
  int FirstWithIdLinear(int64_t id) const;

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

 private:
  void EnsureIndex();

  std::unordered_map<int64_t, std::vector<int>> byId_;
  size_t indexedSize_ = SIZE_MAX;
  std::vector<int> watched_;
};

}  // namespace game
