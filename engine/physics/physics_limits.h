#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct BodyDef;
struct ColliderDef;

// Bounds of the physical values handed to Box2D, generous for a game of this scale
// (a dive a few kilometres long, bodies from millimetres to a kilometre). Beyond
// them Box2D loses all precision or stops the process on one of its own checks, so
// data outside them is refused where it is read, and the world refuses what game
// code computes outside them.
struct PhysicsLimits {
  static constexpr float kMaxCoordinate = 1e6f;  // metres from the origin, and offsets
  static constexpr float kMaxExtent = 1e4f;      // metres across a collider
  static constexpr float kMaxScale = 1e4f;
  static constexpr float kMaxAngle = 1e7f;       // degrees
  static constexpr float kMaxMass = 1e7f;        // kilograms
  static constexpr float kMaxDensity = 1e5f;     // kilograms per square metre
  static constexpr float kMaxDrag = 1e4f;
  static constexpr float kMaxGravityScale = 1e3f;
  static constexpr float kMaxFriction = 1e3f;
  static constexpr float kMaxBounciness = 10;
  static constexpr float kMaxGravity = 1e4f;     // metres per second squared
  // Velocities, forces, torques and impulses game code may hand over.
  static constexpr float kMaxMagnitude = 1e12f;
};

// What a value read from data should have been, or "" when it is fine. For the
// field checks of physics components (TypeBuilder::Field with a check).
std::string NumberWithin(float value, float lo, float hi);
std::string PointWithin(Vec2 value, float limit);
std::string SizeWithin(Vec2 value, float limit);
// A simple polygon of at least three corners, with an area, inside LIMIT.
std::string PolygonWithin(const std::vector<Vec2>& points, float limit);

// Why Box2D must not get DEF, or "" when it may.
std::string BodyProblem(const BodyDef& def);
std::string ColliderProblem(const ColliderDef& def);

}  // namespace eng
