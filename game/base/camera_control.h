#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/events/game_event.h"

namespace eng {
class Camera;
class GameObject;
}

namespace game {

// The base view: a drag pans it (the ground follows the pointer) within x -18..2 and
// y 0..12, the wheel zooms it between orthographic sizes 4 and 8, except while the
// inventory screen is open.
class CameraControl : public eng::Component {
 public:
  static constexpr float kMinX = -18, kMaxX = 2, kMinY = 0, kMaxY = 12;
  static constexpr float kMinSize = 4, kMaxSize = 8, kZoomStep = 0.5f;

  eng::Vec3 Delta;
  float speed = 10;

  void OnShowWorkMenuBase(eng::GameEvent& event);
  // The world point under the pointer on the plane z = 0, relative to WP.
  eng::Vec3 _movementVector(const eng::GameObject& WP) const;

  bool canScrolling() const { return CanScrolling; }
  eng::Vec2 target() const { return targetPos; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Fields(eng::TypeBuilder<CameraControl>& t);

 private:
  eng::Camera* cam = nullptr;
  eng::Vec2 targetPos;
  eng::Vec2 startPos;
  bool CanScrolling = true;
};

}  // namespace game
