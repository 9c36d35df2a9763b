#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/spawn/pool_spawner.h"

namespace game {

class MotorBoard;

// The boss motorboat's radar, a trigger area. While the submarine ("Player") is inside,
// the turret aims at it and the "torpedoSpawner" spawner plays; its first entry starts
// the boat, which keeps going after it leaves, unless the boat's Kill step is still ahead.
class RadarMoroboard : public eng::Component {
 public:
  eng::Ref<eng::Transform> turrell;
  eng::Ref<MotorBoard> Sheep;

 private:
  eng::Ref<eng::Transform> target;
  eng::Ref<eng::PoolSpawner> createrTorpedo;

 public:
  // The submarine while it is inside the area.
  eng::Transform* Target() const { return target.Get(); }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;

 private:
  // Turns the turret to the submarine.
  void Aim();
};

}  // namespace game
