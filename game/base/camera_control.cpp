/*
 * Pans and zooms the base camera: a press records the ground point under the pointer, holding
 * shifts the target position against the pointer's travel, and each update eases the camera toward
 * that target. The wheel changes the orthographic size while CanScrolling, which the work-menu
 * event sets, allows it.
 */
#include "game/base/camera_control.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/hud/event_system.h"
#include "engine/render/camera.h"
#include "game/base/pointer_ground.h"
#include "game/core/event_names.h"

namespace game {

SHEEP_COMPONENT(CameraControl, &CameraControl::Fields);

void CameraControl::Fields(eng::TypeBuilder<CameraControl>& t) {
  t.Field("Delta", &CameraControl::Delta);
  t.Field("speed", &CameraControl::speed);
  t.RuntimeField("targetPos", &CameraControl::targetPos);
  t.RuntimeField("startPos", &CameraControl::startPos);
  t.RuntimeField("CanScrolling", &CameraControl::CanScrolling);
}

void CameraControl::Awake() {
  eng::EventBus::Subscribe(Events::OnShowWorkMenuBase, this, &CameraControl::OnShowWorkMenuBase, 100);
}

void CameraControl::OnDestroy() {
  eng::EventBus::Unsubscribe(Events::OnShowWorkMenuBase, this, &CameraControl::OnShowWorkMenuBase);
}

void CameraControl::Start() {
  cam = GetComponent<eng::Camera>();
  const eng::Vec3 p = transform()->position();
  // Starting the target at the camera's own position keeps the view still until the first drag.
  targetPos = {p.x, p.y};
}

void CameraControl::OnShowWorkMenuBase(eng::GameEvent& event) { CanScrolling = event.GetBool("Showing"); }

eng::Vec3 CameraControl::_movementVector(const eng::GameObject& WP) const {
  eng::Camera* main = eng::Camera::main();
  if (!main) return {};
  const eng::Vec3 under = PointerOnGround(*main);
  const eng::Vec3 at = WP.transform()->position();
  return {under.x - at.x, under.y - at.y, 0};
}

void CameraControl::Update() {
  if (!cam) return;
  eng::EventSystem& pointer = eng::EventSystem::Get();
  eng::Vec3 p = transform()->position();
  const eng::Vec3 under = PointerOnGround(*cam);
  if (pointer.PrimaryPressedThisFrame()) {
    startPos = {under.x, under.y};
  } else if (pointer.PrimaryHeld()) {
    // The ground point is measured through the camera where it is now: camera x 0, grabbed point 3
    // and current point 1 give a target of 2, from which the pointer is over 3 again.
    targetPos.x = std::clamp(p.x - (under.x - startPos.x), kMinX, kMaxX);
    targetPos.y = std::clamp(p.y - (under.y - startPos.y), kMinY, kMaxY);
  }
  // Capped at 1 so that a long frame cannot overshoot: speed 10 over 0.05 s covers half of the
  // remaining distance.
  const float k = std::clamp(speed * eng::Time::deltaTime(), 0.0f, 1.0f);
  p.x += (targetPos.x - p.x) * k;
  p.y += (targetPos.y - p.y) * k;
  transform()->SetPosition(p);

  // Returning only after the pan means that blocking the wheel leaves dragging at work.
  if (!CanScrolling) return;
  const float wheel = pointer.scrollDelta().y;
  if (wheel > 0.1f) cam->orthographicSize -= kZoomStep;
  else if (wheel < -0.1f) cam->orthographicSize += kZoomStep;
  cam->orthographicSize = std::clamp(cam->orthographicSize, kMinSize, kMaxSize);
}

}  // namespace game
