/*
 * Leads both physics callbacks to one check, which starts the pool spawner when the other object
 * carries the Player tag and a spawner is set; a missing object or spawner makes the touch do
 * nothing.
 */
#include "game/world/monstr_point_spawns.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/collision_2d.h"

namespace game {

void MonstrPointSpawns::Touched(const eng::GameObject* other) {
  if (other && other->CompareTag("Player") && mySpawner) mySpawner->Play();
}

void MonstrPointSpawns::OnCollisionEnter2D(const eng::Collision2D& collision) { Touched(collision.gameObject()); }

void MonstrPointSpawns::OnTriggerEnter2D(eng::Collider2D* other) { Touched(other ? other->gameObject() : nullptr); }

SHEEP_COMPONENT(MonstrPointSpawns, [](eng::TypeBuilder<MonstrPointSpawns>& t) {
  t.Field("mySpawner", &MonstrPointSpawns::mySpawner);
});

}  // namespace game
