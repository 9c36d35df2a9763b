/*
 * Registers a base's name and spawn point as fields of a record.
 */
#include "game/base/base.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_RECORD(Base, [](eng::TypeBuilder<Base>& t) {
  t.Field("name", &Base::name);
  t.Field("SpawnPoint", &Base::SpawnPoint);
});

}  // namespace game
