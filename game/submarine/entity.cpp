/*
 * Both forms of Die remove the whole game object, including its other components.
 */
#include "game/submarine/entity.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace game {

void Entity::Die() { eng::Destroy(gameObject()); }

void Entity::Die(float delay) { eng::Destroy(gameObject(), delay); }

SHEEP_COMPONENT(Entity, nullptr);

}  // namespace game
