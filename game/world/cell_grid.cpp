#include "game/world/cell_grid.h"

#include <cmath>

namespace game::cell_grid {
namespace {

// floor and ceil of V without a library call in the common range (they decide every
// probe of every rebuild).
float Floor(float v) {
  if (!(std::fabs(v) < 4194304.0f)) return std::floor(v);
  const float t = static_cast<float>(static_cast<int32_t>(v));
  return t > v ? t - 1 : t;
}
float Ceil(float v) {
  if (!(std::fabs(v) < 4194304.0f)) return std::ceil(v);
  const float t = static_cast<float>(static_cast<int32_t>(v));
  return t < v ? t + 1 : t;
}

float Centre(float p, float s) {
  const float q = p / s;
  const float up = Ceil(q) * s;
  const float down = Floor(q) * s;
  return up + (down - up) * 0.5f;
}

// round(10 v), halves to even, as a digit group; false when it has too many digits.
bool Group(float v, int64_t& digits, int64_t& scale) {
  const float r = std::nearbyint(10.0f * v);
  const float a = std::fabs(r);
  if (!(a < 1e7f)) return false;
  digits = static_cast<int64_t>(a);
  scale = 10;
  while (scale <= digits) scale *= 10;
  return true;
}

int64_t Compose(float x, float y, bool xPositive, bool yPositive) {
  int64_t dx, sx, dy, sy;
  if (!Group(x, dx, sx) || !Group(y, dy, sy)) return 0;
  return ((((xPositive ? 1 : 2) * sx + dx) * 10 + (yPositive ? 1 : 2)) * sy) + dy;
}

}  // namespace

eng::Vec3 CoordToCell(eng::Vec3 p, float step) {
  return {Centre(p.x, step), Centre(p.y, step), Centre(p.z, step)};
}

int64_t ProbeId(eng::Vec2 c) { return Compose(c.x, c.y, c.x >= 0, c.y >= 0); }

int64_t IndexId(int ix, int iy) {
  return Compose(static_cast<float>(ix), static_cast<float>(iy), ix >= 0, iy >= 0);
}

bool FitsId(eng::Vec2 c) { return ProbeId(c) != 0; }

}  // namespace game::cell_grid
