/*
 * Connects the octopus to the shared facing and biting rules, with the sprite taken at Awake and
 * the path agent set as a field.
 */
#include "game/creatures/octopus.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Octopus::Awake() { sprite15 = GetComponentInChildren<eng::SpriteRenderer>(true); }

void Octopus::Update() { creatures::Face(sprite15.Get(), aiPath.Get()); }

void Octopus::OnCollisionEnter2D(const eng::Collision2D& collision) { creatures::BitePlayer(collision); }

SHEEP_COMPONENT(Octopus, [](eng::TypeBuilder<Octopus>& t) {
  t.Field("aiPath", &Octopus::aiPath);
  // Registered by name although its body is empty.
  t.Method("OnDamageTaken", &Octopus::OnDamageTaken);
});

}  // namespace game
