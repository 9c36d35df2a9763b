#include "game/creatures/radar_moroboard.h"

#include <cmath>

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/tags.h"
#include "game/creatures/motor_board.h"

namespace game {

void RadarMoroboard::Start() { createrTorpedo = eng::PoolSpawner::Find("torpedoSpawner"); }

void RadarMoroboard::Update() { Aim(); }

void RadarMoroboard::Aim() {
  eng::Transform* t = target.Get();
  if (!t || !turrell) return;
  const eng::Vec3 from = turrell->position(), to = t->position();
  turrell->SetAngle(std::atan2(to.y - from.y, to.x - from.x) * 57.29578f);
}

void RadarMoroboard::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other->gameObject()->CompareTag(Tags::Player)) return;
  target = other->gameObject()->transform();
  // The first torpedo may leave before this frame's update: it must already point at the submarine.
  Aim();
  if (createrTorpedo) createrTorpedo->Play();
  // Set off before its mission, it would be far away by the time its mission asks for it.
  if (Sheep && !Sheep->KillStepAhead()) Sheep->start = true;
}

void RadarMoroboard::OnTriggerExit2D(eng::Collider2D* other) {
  if (!other || !other->gameObject()->CompareTag(Tags::Player)) return;
  target = nullptr;
  if (createrTorpedo) createrTorpedo->Pause();
}

SHEEP_COMPONENT(RadarMoroboard, [](eng::TypeBuilder<RadarMoroboard>& t) {
  t.Field("turrell", &RadarMoroboard::turrell);
  t.Field("Sheep", &RadarMoroboard::Sheep);
});

}  // namespace game
