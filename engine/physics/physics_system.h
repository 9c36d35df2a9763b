#pragma once
#include <memory>

#include "engine/core/engine.h"
#include "engine/physics/physics_world.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

// Gives every scene its own physics world and runs it in the fixed steps: moves made
// by game code go to the bodies, the world steps, bodies move their objects, then the
// contacts found are reported to the components of both sides.
class PhysicsSystem : public EngineSystem {
 public:
  static PhysicsSystem& Get();
  // False between engines (a collider going with the last scene of a test, say).
  static bool Exists();
  PhysicsWorld& world() { return *world_; }

  void OnSceneCreated(Scene& scene) override;
  void OnSceneDestroyed(Scene& scene) override;
  void FixedStep() override;

  // Colliders without a body of their own register here so their static bodies follow them.
  void AddStatic(Collider2D* collider);
  void RemoveStatic(Collider2D* collider);
  void AddBody(Rigidbody2D* body);
  void RemoveBody(Rigidbody2D* body);

  // While a contact is being reported: the receiving object's own collider of it.
  Collider2D* reportingCollider() const;

 private:
  void SyncToBodies();
  void SyncFromBodies();
  void Report(const std::vector<ContactReport>& reports);

  std::unique_ptr<PhysicsWorld> world_;
  std::vector<Ref<Collider2D>> statics_;
  std::vector<Ref<Rigidbody2D>> bodies_;
  Ref<Collider2D> reporting_;
};

}  // namespace eng
