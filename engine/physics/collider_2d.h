#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Rigidbody2D;

// A shape on the nearest Rigidbody2D of the object or its parents, or, without one,
// on a static body of its own that follows the object. Disabling the collider (or
// its object) takes it out of the world; its contacts end.
class Collider2D : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;
  float friction = 0.4f;
  float bounciness = 0;
  float density = 1;

  Rigidbody2D* attachedRigidbody() const { return rigidbody_.Get(); }
  ColliderHandle Handle() const { return collider_; }
  // Re-creates the shape after a change of size, offset, trigger flag or layer.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the space of the body's object (offset and scale applied by the base).
  virtual ColliderDef Shape(Vec2 scale) const = 0;

 private:
  friend class PhysicsSystem;
  void Attach();
  void Detach();
  Ref<Rigidbody2D> rigidbody_;
  ColliderHandle collider_;
  BodyHandle ownBody_;  // the static body of a collider without a Rigidbody2D
  uint64_t syncedVersion_ = ~0ull;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};

 protected:
  ColliderDef Shape(Vec2 scale) const override;
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

 protected:
  ColliderDef Shape(Vec2 scale) const override;
};

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<Vec2> points;

 protected:
  ColliderDef Shape(Vec2 scale) const override;
};

// One box and two circles on the same body, reported as one collider.
class CapsuleCollider2D : public Collider2D {
 public:
  Vec2 size{0.5f, 1};
  CapsuleDirection direction = CapsuleDirection::Vertical;

 protected:
  ColliderDef Shape(Vec2 scale) const override;
};

}  // namespace eng
