/*
 * Checks physics values against bounds and answers in text, where an empty string means the value
 * passes. The functions for field checks phrase what the value should have been; BodyProblem and
 * ColliderProblem name the first thing wrong in a definition. The range tests come down to the two
 * Within overloads, so they share one rule for limits and non-finite numbers.
 */
#include "engine/physics/physics_limits.h"

#include <cmath>
#include <cstdio>

#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_world.h"

namespace eng {
namespace {

// %g keeps the messages short: 10000 prints as 10000 and 1000000 as 1e+06.
std::string Number(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// Both ends are allowed; NaN and infinities fail.
bool Within(float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; }
// Tests each axis alone, so (limit, limit) passes although it lies farther than LIMIT from the
// origin.
bool Within(Vec2 v, float limit) { return Within(v.x, -limit, limit) && Within(v.y, -limit, limit); }

}  // namespace

std::string NumberWithin(float value, float lo, float hi) {
  if (Within(value, lo, hi)) return {};
  return "a number from " + Number(lo) + " to " + Number(hi);
}

std::string PointWithin(Vec2 value, float limit) {
  if (Within(value, limit)) return {};
  return "[x, y] each from " + Number(-limit) + " to " + Number(limit);
}

std::string SizeWithin(Vec2 value, float limit) {
  if (Within(value.x, 0, limit) && Within(value.y, 0, limit)) return {};
  return "[width, height] each from 0 to " + Number(limit);
}

std::string PolygonWithin(const std::vector<Vec2>& points, float limit) {
  for (Vec2 p : points)
    if (!Within(p, limit)) return "corners [x, y] each from " + Number(-limit) + " to " + Number(limit);
  // Comes after the bounds check, so the cross products get only finite coordinates. The pieces
  // are thrown away; only the problem matters here.
  ConvexDecomposition pieces = DecomposePolygon(points);
  if (!pieces.problem.empty()) return "a simple polygon with an area (" + pieces.problem + ")";
  return {};
}

std::string BodyProblem(const BodyDef& def) {
  using L = PhysicsLimits;
  if (!Within(def.position, L::kMaxCoordinate)) return "position out of bounds";
  if (!Within(def.angle, -L::kMaxAngle, L::kMaxAngle)) return "angle out of bounds";
  if (!Within(def.linearVelocity, L::kMaxMagnitude)) return "velocity out of bounds";
  if (!Within(def.angularVelocity, -L::kMaxMagnitude, L::kMaxMagnitude)) return "angular velocity out of bounds";
  if (!Within(def.gravityScale, -L::kMaxGravityScale, L::kMaxGravityScale)) return "gravity scale out of bounds";
  if (!Within(def.linearDrag, 0, L::kMaxDrag) || !Within(def.angularDrag, 0, L::kMaxDrag)) return "drag out of bounds";
  // Zero passes for mass and inertia but negatives do not, while the gravity scale above may be
  // negative.
  if (!Within(def.mass, 0, L::kMaxMass)) return "mass out of bounds";
  if (!Within(def.inertia, 0, L::kMaxMagnitude)) return "inertia out of bounds";
  return {};
}

std::string ColliderProblem(const ColliderDef& def) {
  using L = PhysicsLimits;
  if (!Within(def.offset, L::kMaxCoordinate)) return "offset out of bounds";
  if (!Within(def.angle, -L::kMaxAngle, L::kMaxAngle)) return "angle out of bounds";
  if (!Within(def.friction, 0, L::kMaxFriction)) return "friction out of bounds";
  if (!Within(def.restitution, 0, L::kMaxBounciness)) return "bounciness out of bounds";
  if (!Within(def.density, 0, L::kMaxDensity)) return "density out of bounds";
  switch (def.shape) {
    case ColliderShape::Box:
    case ColliderShape::Capsule:
      if (!SizeWithin(def.size, L::kMaxExtent).empty()) return "size out of bounds";
      break;
    case ColliderShape::Circle:
      // Halved so that the diameter stays within kMaxExtent: 1e4 / 2 allows a radius up to 5000 m.
      if (!Within(def.radius, 0, L::kMaxExtent / 2)) return "radius out of bounds";
      break;
    // Looks at the range of the corners only; whether they form a simple polygon is left to
    // PolygonWithin.
    case ColliderShape::Polygon:
      for (Vec2 p : def.points)
        if (!Within(p, L::kMaxExtent)) return "corner out of bounds";
      break;
  }
  return {};
}

}  // namespace eng
