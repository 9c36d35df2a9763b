#pragma once
#include "engine/core/component.h"
#include "engine/physics/physics_world.h"

namespace eng {

// A body in the scene's physics world, following the object's world position and
// angle. Colliders on the object and its children attach to it. Disabling it takes
// the body out of the world (contacts end); enabling puts it back.
class Rigidbody2D : public Component {
 public:
  BodyType bodyType = BodyType::Dynamic;
  float mass = 1;  // kg; overrides what the colliders' areas would give
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0.05f;
  bool freezeRotation = false;
  bool continuous = false;  // sweep against moving bodies too (fast small bodies)
  // Keeps a still body awake, so that colliders without a body of their own (static)
  // that appear inside its trigger areas are noticed.
  bool neverSleeps = false;

  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);
  void AddForce(Vec2 force);
  void AddForceAtPosition(Vec2 force, Vec2 worldPoint);
  void AddTorque(float torque);
  void AddImpulse(Vec2 impulse);
  Vec2 position() const;
  float rotation() const;
  void MovePosition(Vec2 position);
  void MoveRotation(float degrees);
  void SetMass(float kg);
  void SetGravityScale(float scale);
  void SetBodyType(BodyType type);
  // The simulated switch: off takes the body out of the world, on puts it back.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);

  // For the physics system and colliders.
  BodyHandle Body();
  bool HasBody() const { return body_.generation != 0; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsSystem;
  void Apply();
  BodyHandle body_;
  bool simulated_ = true;
  uint64_t syncedVersion_ = ~0ull;
};

}  // namespace eng
