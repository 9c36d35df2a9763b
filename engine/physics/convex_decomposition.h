#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// The physics engine takes only convex polygons of up to eight corners; a polygon
// collider may be any simple polygon, so it becomes several convex pieces.
struct ConvexDecomposition {
  static constexpr int kMaxCorners = 8;

  // Counter-clockwise, 3..kMaxCorners corners each; together they cover the polygon.
  std::vector<std::vector<Vec2>> pieces;
  // Why the points make no polygon (too few corners, no area, crossing edges);
  // empty when they do.
  std::string problem;
};

// Splits POINTS (a simple polygon, either winding, not closed by repeating the
// first point) into convex pieces. Corners closer than 5 mm are merged, corners on
// a straight edge dropped, and slivers thinner than that left out.
ConvexDecomposition DecomposePolygon(const std::vector<Vec2>& points);

}  // namespace eng
