#include "game/inventory/collectable.h"

#include "engine/core/engine.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_COMPONENT(collectable, [](eng::TypeBuilder<collectable>& t) {
  t.Field("posToGo", &collectable::posToGo);
  t.Field("itemTetris", &collectable::itemTetris);
});

void collectable::Awake() {
  eng::GameObject* bag = eng::CurrentScene().FindWithTag("PlayerInventory");
  inventory = bag ? bag->GetComponent<TetrisSlot>() : nullptr;
  if (!bag) eng::Destroy(gameObject());
}

void collectable::AddInInventary() {
  TetrisSlot* bag = inventory.Get();
  if (!bag || !bag->addInFirstSpace(itemTetris.Get(), gameObject())) return;
  eng::Destroy(gameObject());
}

}  // namespace game
