/*
 * Runs spatial queries by passing them to the physics world and turning the 64-bit collider ids it
 * answers with back into Collider2D pointers. The world is fetched from PhysicsSystem on each
 * call, so nothing is cached here. An id that no longer leads to a collider is treated as a miss.
 */
#include "engine/physics/physics_2d.h"

#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {
namespace {

// Null when the lookup finds nothing or the object is not a Collider2D.
Collider2D* ColliderOf(uint64_t bits) { return dynamic_cast<Collider2D*>(Object::Lookup(Handle::FromBits(bits))); }

}  // namespace

PhysicsWorld& Physics2D::World() { return PhysicsSystem::Get().world(); }

Transform* RaycastHit2D::transform() const { return collider ? collider->transform() : nullptr; }

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) {
  RaycastHit2D out;
  // A zero direction, or a distance of zero or less, is a miss without asking the world.
  if (direction.SqrLength() <= 0 || distance <= 0) return out;
  auto hit = World().RayCast(origin, direction, distance, mask);
  if (!hit) return out;
  out.collider = ColliderOf(hit->collider);
  if (!out.collider) return RaycastHit2D{};
  out.rigidbody = out.collider->attachedRigidbody();
  out.point = hit->point;
  out.normal = hit->normal;
  out.distance = hit->distance;
  out.fraction = hit->fraction;
  return out;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, LayerMask mask) {
  auto hit = World().OverlapPoint(point, mask);
  return hit ? ColliderOf(hit->collider) : nullptr;
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, LayerMask mask) {
  auto hit = World().OverlapCircle(center, radius, mask);
  return hit ? ColliderOf(hit->collider) : nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 center, float radius, LayerMask mask) {
  std::vector<Collider2D*> out;
  // Hits whose collider is gone are skipped, so the list holds no nulls but can be shorter than
  // the world's answer.
  for (const OverlapHit& h : World().OverlapCircleAll(center, radius, mask))
    if (Collider2D* c = ColliderOf(h.collider)) out.push_back(c);
  return out;
}

Collider2D* Physics2D::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask) {
  auto hit = World().OverlapBox(center, size, angle, mask);
  return hit ? ColliderOf(hit->collider) : nullptr;
}

LayerMask Physics2D::GetMask(std::initializer_list<std::string_view> names) {
  return World().Settings().GetMask(names);
}

Collider2D* Physics2D::ReportingCollider() {
  // Asks Exists first, unlike the queries, so it can be called when there is no physics system.
  return PhysicsSystem::Exists() ? PhysicsSystem::Get().reportingCollider() : nullptr;
}

int Physics2D::NameToLayer(std::string_view name) { return World().Settings().NameToLayer(name); }

}  // namespace eng
