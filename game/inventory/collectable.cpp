#include "game/inventory/collectable.h"

namespace game {

SHEEP_COMPONENT(collectable, [](eng::TypeBuilder<collectable>& t) {
  t.Field("itemTetris", &collectable::itemTetris);
});

}  // namespace game
