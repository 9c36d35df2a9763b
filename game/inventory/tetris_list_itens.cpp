/*
 * Sets the shared cell size from the screen height in Awake, then builds the item list from the
 * world templates in Start.
 */
#include "game/inventory/tetris_list_itens.h"

#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/hud/screen.h"
#include "game/inventory/collectable.h"

namespace game {

SHEEP_COMPONENT(TetrisListItens, [](eng::TypeBuilder<TetrisListItens>& t) {
  t.Field("prefabs", &TetrisListItens::prefabs);
  t.Field("config", &TetrisListItens::config);
});

void TetrisListItens::Awake() {
  if (config) config->SizeCell = Inventory::InventoryConfig::CellSizeFor(eng::Screen::height());
}

void TetrisListItens::Start() {
  for (const eng::TemplateRef& prefab : prefabs) {
    const collectable* c = prefab.prototype ? prefab.prototype->GetComponent<collectable>() : nullptr;
    // A template without a collectable adds null instead of being skipped, which keeps both lists
    // aligned by index.
    itens.push_back(c ? c->itemTetris.Get() : nullptr);
  }
}

}  // namespace game
