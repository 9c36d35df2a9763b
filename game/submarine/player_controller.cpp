/*
 * Registers the two fields of a component that has no behaviour of its own.
 */
#include "game/submarine/player_controller.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_COMPONENT(PlayerController, [](eng::TypeBuilder<PlayerController>& t) {
  t.Field("moveSpeedNormal", &PlayerController::moveSpeedNormal);
  t.Field("rb", &PlayerController::rb);
});

}  // namespace game
