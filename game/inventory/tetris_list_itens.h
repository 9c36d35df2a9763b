#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "game/inventory/inventory_config.h"

namespace game {

class TetrisItem;

// The catalogue of world items: itens[i] is the definition of world template
// prefabs[i] (null when that template has no collectable). When created it sets the
// shared cell size for this screen, so its object must come before the grids.
class TetrisListItens : public eng::Component {
 public:
  std::vector<eng::TemplateRef> prefabs;
  std::vector<TetrisItem*> itens;
  eng::AssetRef<Inventory::InventoryConfig> config;

  void Awake() override;
  void Start() override;
};

}  // namespace game
