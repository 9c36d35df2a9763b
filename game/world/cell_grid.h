#pragma once
#include <cstdint>

#include "engine/core/math.h"

// The square cells of the sea and their IDs.
namespace game::cell_grid {

// The centre of the cell holding P, per axis ceil(p/s)*s + (floor(p/s)*s - ceil(p/s)*s)/2
// in single precision: a point exactly on a boundary maps to the boundary itself.
eng::Vec3 CoordToCell(eng::Vec3 p, float step);

// Each digit group of an ID has at most this many digits (centres below 1,000,000).
inline constexpr int kMaxGroupDigits = 7;

// The ID read from "1" (x >= 0) or "2", the digits of |round(10x)|, "1" (y >= 0) or "2",
// the digits of |round(10y)|, rounding halves to even. 0 when a group has more than
// kMaxGroupDigits digits: no cell has that ID.
int64_t ProbeId(eng::Vec2 centre);
// The same from a grid index (ix, iy).
int64_t IndexId(int ix, int iy);
// Whether both groups of the ID of CENTRE fit kMaxGroupDigits digits.
bool FitsId(eng::Vec2 centre);

}  // namespace game::cell_grid
