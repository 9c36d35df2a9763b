#include "game/weapons/torpedo.h"

#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "game/weapons/world_random.h"

namespace game {

void Torpedo::Awake() { CountBullet = eng::Mathf::RoundToInt(WorldRandom::Range(1, 20)); }

SHEEP_COMPONENT(Torpedo, [](eng::TypeBuilder<Torpedo>& t) { t.Field("CountBullet", &Torpedo::CountBullet); });

}  // namespace game
