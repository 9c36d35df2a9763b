#include "game/weapons/e_torpedo.h"

#include "engine/core/math.h"
#include "engine/data/type_registry.h"
#include "game/weapons/world_random.h"

namespace game {

void ETorpedo::Awake() { CountBullet = eng::Mathf::RoundToInt(WorldRandom::Range(1, 20)); }

SHEEP_COMPONENT(ETorpedo, [](eng::TypeBuilder<ETorpedo>& t) { t.Field("CountBullet", &ETorpedo::CountBullet); });

}  // namespace game
