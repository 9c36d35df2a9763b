/*
 * Awake keeps the sprite's drawn size, and LateUpdate works out the scale from that size each
 * time, not from the current one. So growth does not compound, and the backdrop returns to its
 * authored size when the view narrows.
 */
#include "game/core/backdrop_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"

namespace game {

SHEEP_COMPONENT(BackdropFit, nullptr);

void BackdropFit::Awake() {
  if (const auto* sprite = GetComponent<eng::SpriteRenderer>()) authored_ = sprite->DrawnSize();
}

void BackdropFit::LateUpdate() {
  auto* sprite = GetComponent<eng::SpriteRenderer>();
  const eng::Camera* cam = eng::Camera::main();
  if (!sprite || !cam || authored_.x <= 0 || authored_.y <= 0) return;
  const eng::Vec3 at = transform()->position();
  const eng::Vec3 view = cam->transform()->position();
  const float halfHeight = cam->orthographicSize;
  const float halfWidth = halfHeight * cam->aspect();
  // The sprite grows evenly to both sides, so half of it must reach the farther edge of the view.
  // With the camera 2 units off, a half width of 10 and an authored width of 20, the scale is 2 *
  // (2 + 10) / 20 = 1.2.
  const float scale = std::max({1.0f, 2 * (std::fabs(view.x - at.x) + halfWidth) / authored_.x,
                                2 * (std::fabs(view.y - at.y) + halfHeight) / authored_.y});
  sprite->size = {authored_.x * scale, authored_.y * scale};
}

}  // namespace game
