/*
 * Finds the stick's angle in degrees, then jumps to it when the facing half changes or eases
 * toward it otherwise.
 */
#include "game/submarine/swim_rotate.h"

#include <cmath>

#include "engine/core/math.h"

namespace game {

SwimRotateResult SwimRotateStep(float H, float V, float ez, bool inversion, float dt) {
  const float m = std::sqrt(V * V + H * H);
  const float theta = std::acos(H / m) * 57.29578f;
  SwimRotateResult out{ez, inversion, false};
  float t;
  float current = ez;
  if (H < 0) {
    t = V == 0 ? -theta : theta;
    // Facing left, the hull's right axis points away from the stick: (-1, 1) has theta 135 and
    // gives 315, while (-1, -1) gives -315.
    if (V > 0) t = t + 180;
    if (V < 0) t = -180 - t;
    if (!inversion) {
      out.inversion = true;
      out.snapped = true;
      current = t;
    }
  } else {
    t = V < 0 ? -theta : theta;
    if (inversion) {
      out.inversion = false;
      out.snapped = true;
      current = t;
    }
  }
  // The cap at 1 stops a long frame from overshooting.
  out.angle = eng::Mathf::LerpAngle(current, t, std::min(2 * dt, 1.0f));
  return out;
}

}  // namespace game
