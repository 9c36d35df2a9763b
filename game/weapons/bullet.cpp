/*
 * Draws a box's number of rounds when it awakes, so a CountBullet set beforehand is overwritten.
 */
#include "game/weapons/bullet.h"

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/data/type_registry.h"

namespace game {

void Bullet::Awake() { CountBullet = eng::Mathf::RoundToInt(eng::Random::Range(1, 100)); }

SHEEP_COMPONENT(Bullet, [](eng::TypeBuilder<Bullet>& t) { t.Field("CountBullet", &Bullet::CountBullet); });

}  // namespace game
