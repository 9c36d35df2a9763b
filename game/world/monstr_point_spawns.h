#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/spawn/pool_spawner.h"

namespace game {

// Starts its pool spawner when the submarine touches it (a collision or a trigger).
class MonstrPointSpawns : public eng::Component {
 public:
  eng::Ref<eng::PoolSpawner> mySpawner;

  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void Touched(const eng::GameObject* other);
};

}  // namespace game
