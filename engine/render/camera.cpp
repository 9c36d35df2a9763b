/*
 * Converts points between the world, the screen and the viewport, and enters enabled cameras in
 * the render system's list. Each conversion goes through View, which computes scale and centre
 * anew from the object's position and the given screen size, so nothing is cached between calls.
 * Viewport points are screen points divided by the screen size, and so reuse the screen
 * conversions.
 */
#include "engine/render/camera.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/hud/screen.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {
// A size of 0 would put the whole world into one pixel row.
constexpr float kMinOrthographicSize = 1e-4f;
}  // namespace

// With several tagged cameras the first in the render system's list wins.
Camera* Camera::main() {
  RenderSystem* rs = RenderSystem::Find();
  if (!rs) return nullptr;
  std::vector<Camera*> cameras = rs->Cameras();
  for (Camera* c : cameras)
    if (c->CompareTag("MainCamera")) return c;
  return cameras.empty() ? nullptr : cameras.front();
}

SizeI Camera::ScreenSize() {
  RenderSystem* rs = RenderSystem::Find();
  return rs ? rs->ScreenSize() : SizeI{Screen::width(), Screen::height()};
}

CameraView Camera::View(SizeI screen) const {
  CameraView v;
  v.center = transform()->position().xy();
  v.screen = {std::max(screen.width, 1), std::max(screen.height, 1)};
  // With an orthographicSize of 5 the view is 10 units high, so a screen 1080 pixels high gets 108
  // pixels per unit. The width plays no part.
  v.pixelsPerUnit = v.screen.height / (2 * std::max(orthographicSize, kMinOrthographicSize));
  return v;
}

float Camera::aspect() const {
  SizeI s = ScreenSize();
  return static_cast<float>(std::max(s.width, 1)) / static_cast<float>(std::max(s.height, 1));
}

Vec3 Camera::WorldToScreenPoint(Vec3 world, SizeI screen) const {
  CameraView v = View(screen);
  Vec2 p = v.ToPixel(world.xy());
  // CameraView counts y downwards from the top, so it is flipped here: on a screen 1080 high,
  // pixel row 100 becomes y 980.
  return {p.x, v.screen.height - p.y, world.z - transform()->position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 point, SizeI screen) const {
  CameraView v = View(screen);
  Vec2 w = v.ToWorld({point.x, v.screen.height - point.y});
  return {w.x, w.y, transform()->position().z + point.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world, SizeI screen) const {
  CameraView v = View(screen);
  Vec3 s = WorldToScreenPoint(world, v.screen);
  // Divides by the view's size, which is at least 1 each way, so an empty screen causes no
  // division by zero.
  return {s.x / v.screen.width, s.y / v.screen.height, s.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 point, SizeI screen) const {
  CameraView v = View(screen);
  return ScreenToWorldPoint({point.x * v.screen.width, point.y * v.screen.height, point.z}, v.screen);
}

void Camera::OnEnable() {
  if (RenderSystem* rs = RenderSystem::Find()) rs->AddCamera(this);
}

void Camera::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Find()) rs->RemoveCamera(this);
}

SHEEP_COMPONENT(Camera, [](TypeBuilder<Camera>& t) {
  t.Field("orthographicSize", &Camera::orthographicSize);
  t.Field("backgroundColor", &Camera::backgroundColor);
});

}  // namespace eng
