#pragma once
#include <string>
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "game/inventory/inventory_config.h"
#include "game/inventory/save_tetris_slot.h"

namespace game {

class TetrisSlot;

// What the submarine carries, grid by grid: the main grid ("PlayerInventory"), the
// fuel grid ("FuelSlot") and the cartridge grid ("ArsenalSlot_1"). Two assets of this
// kind exist: the starting kit of a dive (designer data, only read) and the inventory
// carried between the dive and the base (changed in memory only, never written to disk).
class StartInventary : public eng::DataAsset {
 public:
  SaveTetrisSlot ItemSlot;
  SaveTetrisSlot FuelSlot;
  SaveTetrisSlot Ars1Slot;
  // Placed-item templates, one per kind of item; for one itemID the last one counts.
  std::vector<eng::TemplateRef> tempalates;
  eng::AssetRef<Inventory::InventoryConfig> config;

  // Copies the scene's fuel, main and cartridge grids, in that order, into the asset;
  // a grid the scene lacks leaves its record as it was.
  void SaveInventary();
  // Rebuilds the scene's fuel, main and cartridge grids from the asset, in that order;
  // a grid the scene lacks is skipped. Each record comes back on its cell with its
  // count and filling. A record without a template for its kind, or whose rectangle
  // leaves the grid or overlaps an earlier record, is skipped with a logged error.
  void LoadInventary();

 private:
  static void FillingInInventary(eng::GameObject* slot, SaveTetrisSlot& saveslot);
  void FillingOutInventory(eng::GameObject* slot, const SaveTetrisSlot& saveslot, const char* field);
  const eng::GameObject* TemplateFor(const std::string& itemID) const;
};

}  // namespace game
