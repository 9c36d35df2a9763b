/*
 * Registers the fields of a table cell's object with the type registry, under the names by which
 * its data is written.
 */
#include "game/world/generator_obj.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_RECORD(GeneratorOBJ, [](eng::TypeBuilder<GeneratorOBJ>& t) {
  t.Field("name", &GeneratorOBJ::name);
  t.Field("Monster", &GeneratorOBJ::Monster);
  t.Field("position", &GeneratorOBJ::position);
  t.Field("Regenerateble", &GeneratorOBJ::Regenerateble);
  t.Field("StoryObject", &GeneratorOBJ::StoryObject);
  // Populate counts the copies here, so this is run-time state, unlike the authored limit
  // MaxRegenerate.
  t.RuntimeField("CountRegenerate", &GeneratorOBJ::CountRegenerate);
  t.Field("MaxRegenerate", &GeneratorOBJ::MaxRegenerate);
  t.Field("Chamber", &GeneratorOBJ::Chamber);
  t.Field("Mission", &GeneratorOBJ::Mission);
  t.Field("ActiveOBJ", &GeneratorOBJ::ActiveOBJ);
  t.Field("WhatToDo", &GeneratorOBJ::WhatToDo);
});

}  // namespace game
