#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class Transform;

// A follow camera that drives the main camera. After all frame updates (LateUpdate)
// it eases its own object's x and y toward the followed transform plus the offset;
// its z stays. Then the live (active and enabled) virtual camera of highest priority
// (on a tie, the one enabled last) puts the main camera at its own x and y (the main
// camera's z stays) and gives it its orthographic size.
//
// Nothing to follow (never set, cleared, or destroyed) leaves it where it is, so game
// code may also move its object by hand.
class VirtualCamera : public Component {
 public:
  Ref<Transform> follow;
  // Seconds per axis to close 99% of the distance to the target; 0 snaps.
  // Frame-rate independent.
  Vec2 damping{1, 1};
  Vec2 offset;
  float orthographicSize = 5;
  int priority = 10;

  // Puts the object on its target at once (after a teleport of the target).
  void SnapToTarget();
  // The virtual camera that drives the main camera now, or null when none is live.
  static VirtualCamera* Live();
  bool IsLive() const { return Live() == this; }

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  uint64_t enabledAt_ = 0;
};

}  // namespace eng
