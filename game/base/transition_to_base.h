#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {
class Collider2D;
}

namespace game {

class PlayerControl;

// The gate of a base in the dive. A submarine that swims in is taken over: its physics
// stops, it is brought to the gate point (1 unit right of and 0.5 below the gate) at
// 4 units/s while turning to the gate's angle at 50°/s, waits 3 s for the gates
// ("GoHomeAfterGatesOpen"), slides 5 units left into the dock, publishes "OnEnterBase"
// and the base scene loads. The parent carries the base's BaseOnGameScene.
class TransitionToBase : public eng::Component {
 public:
  static constexpr float kSpeed = 4;
  static constexpr float kTurn = 50;
  static constexpr double kGatesOpenIn = 3;

  // The interface of free diving, hidden while docking.
  eng::Ref<eng::GameObject> UI_PlayerMode;
  // The interface shown while docking.
  eng::Ref<eng::GameObject> UI_BaseMode;

  // Back to free diving without entering; a move under way goes on, and the base stays
  // remembered for the next dive.
  void ExitFromBase();
  void GoHomeAfterGatesOpen();

  eng::Vec3 targetPoint() const { return TargetPoint; }
  eng::Vec3 dockPoint() const { return DockPoint; }
  bool enterHome() const { return EnterHome; }
  bool gatesOpen() const { return GatesOpen; }

  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  eng::Vec3 TargetPoint;
  eng::Vec3 DockPoint;
  bool EnterHome = false;
  bool GatesOpen = false;
  eng::Ref<eng::Transform> player;
  eng::Ref<PlayerControl> PC_player;
};

}  // namespace game
