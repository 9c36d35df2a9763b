/*
 * Draws the rounds of a box on Awake, from a smaller range than Bullet does, replacing any earlier
 * CountBullet.
 */
#include "game/weapons/e_torpedo.h"

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/data/type_registry.h"

namespace game {

void ETorpedo::Awake() { CountBullet = eng::Mathf::RoundToInt(eng::Random::Range(1, 20)); }

SHEEP_COMPONENT(ETorpedo, [](eng::TypeBuilder<ETorpedo>& t) { t.Field("CountBullet", &ETorpedo::CountBullet); });

}  // namespace game
