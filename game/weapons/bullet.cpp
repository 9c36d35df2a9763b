#include "game/weapons/bullet.h"

#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "game/weapons/world_random.h"

namespace game {

void Bullet::Awake() { CountBullet = eng::Mathf::RoundToInt(WorldRandom::Range(1, 100)); }

SHEEP_COMPONENT(Bullet, [](eng::TypeBuilder<Bullet>& t) { t.Field("CountBullet", &Bullet::CountBullet); });

}  // namespace game
