#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class Transform;
class PhysicsWorld;

struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0;
  float fraction = 0;
  explicit operator bool() const { return collider != nullptr; }
  Transform* transform() const;
};

// Queries against the current scene's physics world, with layer masks.
class Physics2D {
 public:
  // The first collider on MASK's layers along the ray within DISTANCE. Triggers are
  // not hit, nor a collider the ray starts inside.
  static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance,
                              LayerMask mask = LayerMask::Everything());
  static Collider2D* OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything());
  static Collider2D* OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::Everything());
  static std::vector<Collider2D*> OverlapCircleAll(Vec2 center, float radius,
                                                  LayerMask mask = LayerMask::Everything());
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angle = 0, LayerMask mask = LayerMask::Everything());
  // The layers with these names in the project's physics settings.
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static int NameToLayer(std::string_view name);
  // Inside a collision or trigger hook: the collider of the receiving object that takes
  // part in the contact (a trigger hook names only the other one). Null outside them.
  static Collider2D* ReportingCollider();
  static PhysicsWorld& World();
};

}  // namespace eng
