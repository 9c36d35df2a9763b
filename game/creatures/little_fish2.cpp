/*
 * Bites on contact and switches the eating state of the optional appearence, on when a bite lands
 * and off when the submarine's contact ends.
 */
#include "game/creatures/little_fish2.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void littleFish2::OnCollisionEnter2D(const eng::Collision2D& collision) {
  // BitePlayer stands first so that the bite still happens when appearence is unset.
  if (creatures::BitePlayer(collision) && appearence) appearence->Eat(true);
}

void littleFish2::OnCollisionExit2D(const eng::Collision2D& collision) {
  if (creatures::IsPlayer(collision) && appearence) appearence->Eat(false);
}

SHEEP_COMPONENT(littleFish2, [](eng::TypeBuilder<littleFish2>& t) { t.Field("appearence", &littleFish2::appearence); });

}  // namespace game
