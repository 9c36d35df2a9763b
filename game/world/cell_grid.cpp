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

// V to the nearest integer, halves to even, as nearbyint does in the default rounding
// mode; below 2^22 by adding and taking away 1.5 * 2^23, which leaves the float's
// own rounding to do it without a library call.
float RoundHalfEven(float v) {
  if (!(std::fabs(v) < 4194304.0f)) return std::nearbyint(v);
  constexpr float kShift = 12582912.0f;
  return (v + kShift) - kShift;
}

// round(10 v), halves to even, as a digit group; false when it has too many digits.
bool Group(float v, int64_t& digits, int64_t& scale) {
  const float a = std::fabs(RoundHalfEven(10.0f * v));
  if (!(a < 1e7f)) return false;
  digits = static_cast<int64_t>(a);
  scale = digits < 10 ? 10 : digits < 100 ? 100 : digits < 1000 ? 1000 : digits < 10000 ? 10000
        : digits < 100000 ? 100000 : digits < 1000000 ? 1000000 : 10000000;
  return true;
}

IdPiece Piece(float v, bool positive) {
  IdPiece piece{positive};
  if (!Group(v, piece.digits, piece.scale)) piece.scale = 0;
  return piece;
}

}  // namespace

float CellCentre(float p, float step) { return Centre(p, step); }

IdPiece PieceOf(float centre) { return Piece(centre, centre >= 0); }

int64_t ComposeId(const IdPiece& x, const IdPiece& y) {
  if (x.scale == 0 || y.scale == 0) return 0;
  return ((((x.positive ? 1 : 2) * x.scale + x.digits) * 10 + (y.positive ? 1 : 2)) * y.scale) + y.digits;
}

eng::Vec3 CoordToCell(eng::Vec3 p, float step) {
  return {Centre(p.x, step), Centre(p.y, step), Centre(p.z, step)};
}

eng::Vec2 CoordToCell(eng::Vec2 p, float step) { return {Centre(p.x, step), Centre(p.y, step)}; }

int64_t ProbeId(eng::Vec2 c) { return ComposeId(PieceOf(c.x), PieceOf(c.y)); }

int64_t IndexId(int ix, int iy) {
  return ComposeId(Piece(static_cast<float>(ix), ix >= 0), Piece(static_cast<float>(iy), iy >= 0));
}

bool FitsId(eng::Vec2 c) { return ProbeId(c) != 0; }

}  // namespace game::cell_grid
