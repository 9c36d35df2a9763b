#include "game/world/game_cell.h"

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "game/world/cell_grid.h"

namespace game {

const std::vector<int>& GameCell::CellsWithId(int64_t id) {
  static const std::vector<int> none;
  EnsureIndex();
  auto it = byId_.find(id);
  return it == byId_.end() ? none : it->second;
}

int GameCell::FirstWithIdLinear(int64_t id) const {
  for (size_t i = 0; i < gameCell.size(); ++i)
    if (gameCell[i].ID == id) return static_cast<int>(i);
  return -1;
}

void GameCell::AddCell(CellGameArea cell) {
  EnsureIndex();
  gameCell.push_back(std::move(cell));
  const int index = static_cast<int>(gameCell.size()) - 1;
  byId_[gameCell.back().ID].push_back(index);
  if (gameCell.back().CellisActive || gameCell.back().Dirt) watched_.push_back(index);
  indexedSize_ = gameCell.size();
}

void GameCell::RemoveCell(int index) {
  if (index < 0 || index >= static_cast<int>(gameCell.size())) return;
  gameCell.erase(gameCell.begin() + index);
  Reindex();
}

void GameCell::Clear() {
  gameCell.clear();
  Reindex();
}

void GameCell::Reindex() {
  byId_.clear();
  watched_.clear();
  for (size_t i = 0; i < gameCell.size(); ++i) {
    byId_[gameCell[i].ID].push_back(static_cast<int>(i));
    if (gameCell[i].CellisActive || gameCell[i].Dirt) watched_.push_back(static_cast<int>(i));
  }
  indexedSize_ = gameCell.size();
}

void GameCell::EnsureIndex() {
  if (indexedSize_ != gameCell.size()) Reindex();
}

SHEEP_DATA_ASSET(GameCell, [](eng::TypeBuilder<GameCell>& t) { t.Field("gameCell", &GameCell::gameCell); });

}  // namespace game

