/*
 * Draws an ammunition box's round count once, in Awake, and registers the count as a data field.
 */
#include "game/weapons/torpedo.h"

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/data/type_registry.h"

namespace game {

void Torpedo::Awake() { CountBullet = eng::Mathf::RoundToInt(eng::Random::Range(1, 20)); }

SHEEP_COMPONENT(Torpedo, [](eng::TypeBuilder<Torpedo>& t) { t.Field("CountBullet", &Torpedo::CountBullet); });

}  // namespace game
