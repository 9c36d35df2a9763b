/*
 * Keeps Target pointing at an enemy's transform as colliders enter and leave the trigger area;
 * other tags change nothing.
 */
#include "game/creatures/radar.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/tags.h"

namespace game {

void Radar::OnTriggerEnter2D(eng::Collider2D* other) {
  if (other->gameObject()->CompareTag(Tags::Enemy)) Target = other->gameObject()->transform();
}

void Radar::OnTriggerExit2D(eng::Collider2D* other) {
  // An exit with a null collider leaves Target as it was.
  if (other && other->gameObject()->CompareTag(Tags::Enemy)) Target = nullptr;
}

SHEEP_COMPONENT(Radar, [](eng::TypeBuilder<Radar>& t) { t.Field("Target", &Radar::Target); });

}  // namespace game
