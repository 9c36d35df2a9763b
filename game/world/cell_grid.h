#pragma once
#include <cstdint>

#include "engine/core/math.h"

// The square cells of the sea and their IDs.
namespace game::cell_grid {

// The centre of the cell holding P, per axis ceil(p/s)*s + (floor(p/s)*s - ceil(p/s)*s)/2
// in single precision: a point exactly on a boundary maps to the boundary itself.
eng::Vec3 CoordToCell(eng::Vec3 p, float step);
// The same in the plane, for the IDs of the probes.
eng::Vec2 CoordToCell(eng::Vec2 p, float step);

// Each digit group of an ID has at most this many digits (centres below 1,000,000).
inline constexpr int kMaxGroupDigits = 7;

// The ID read from "1" (x >= 0) or "2", the digits of |round(10x)|, "1" (y >= 0) or "2",
// the digits of |round(10y)|, rounding halves to even. 0 when a group has more than
// kMaxGroupDigits digits: no cell has that ID.
int64_t ProbeId(eng::Vec2 centre);
// The same from a grid index (ix, iy).
int64_t IndexId(int ix, int iy);
// The centre of the cell holding P on one axis, as CoordToCell gives it.
float CellCentre(float p, float step);

// One axis of a probe-form ID: the sign piece and the digit group of a centre's
// coordinate. A probe's ID depends on its column and its row alone, so a rebuild works
// out the pieces of each column and row once.
struct IdPiece {
  bool positive = true;
  int64_t digits = 0;
  int64_t scale = 0;  // 10 to the number of digits; 0 when there are too many
};
IdPiece PieceOf(float centre);
// ProbeId from the pieces of the centre's x and y.
int64_t ComposeId(const IdPiece& x, const IdPiece& y);

// Whether both groups of the ID of CENTRE fit kMaxGroupDigits digits.
bool FitsId(eng::Vec2 centre);

}  // namespace game::cell_grid
