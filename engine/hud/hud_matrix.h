#pragma once
#include <cmath>

#include "engine/core/math.h"

namespace eng {

// A 2D affine map p -> (a·x + c·y + tx, b·x + d·y + ty): how a HUD element's own
// space lands on the screen through its parents' offsets, turns and scales.
struct HudMatrix {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static HudMatrix Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  // Turns counter-clockwise by DEGREES (y up) and scales by S, about the origin.
  static HudMatrix RotationScale(float degrees, Vec2 s) {
    float r = degrees * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, 0, 0};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // First OTHER, then this.
  HudMatrix operator*(const HudMatrix& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // The inverse; a map that squashes everything to a line has none (IsInvertible).
  bool IsInvertible() const { return std::fabs(Determinant()) > 1e-12f; }
  HudMatrix Inverse() const {
    float k = 1.0f / Determinant();
    return {d * k, -b * k, -c * k, a * k, (c * ty - d * tx) * k, (b * tx - a * ty) * k};
  }
  bool IsAxisAligned() const { return b == 0 && c == 0; }
};

}  // namespace eng
