#pragma once
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;  // from the other collider towards this one
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

// What OnCollisionEnter2D and OnCollisionExit2D receive. The other side may be gone
// by the time an exit is reported: test collider before use.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // this side's collider
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body, if it has one
  std::vector<ContactPoint2D> contacts;  // at the begin only
  // The other side's object: its body's object when it has a body, else the collider's.
  GameObject* gameObject() const;
  Transform* transform() const;
};

}  // namespace eng
