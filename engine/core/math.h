/*
 * Small value types and scalar helpers for 2D maths with a depth. Vec2 widens to Vec3 by itself,
 * but the way back must be asked for with xy(), because it drops z. Angles go in and out in
 * degrees and are radians only inside Quat. The angle helpers build on one another: Repeat wraps a
 * value, DeltaAngle turns that into a signed shortest difference, and LerpAngle and
 * MoveTowardsAngle step along it.
 */
#pragma once
#include <algorithm>
#include <cmath>

namespace eng {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
  constexpr Vec2 operator/(float k) const { return {x / k, y / k}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
  // Compares the floats exactly, without a tolerance.
  constexpr bool operator==(const Vec2&) const = default;
  float Length() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float l = Length();
    // A vector this short has no dependable direction, so the result is zero and nothing is
    // divided by a length near 0.
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
};
constexpr Vec2 operator*(float k, Vec2 v) { return v * k; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D points widen freely, as in the editor
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float k) const { return {x * k, y * k, z * k}; }
  constexpr Vec3 operator/(float k) const { return {x / k, y / k, z / k}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  Vec3 Normalized() const {
    float l = Length();
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
};
constexpr Vec3 operator*(float k, Vec3 v) { return v * k; }

// A rotation about the z axis written as a unit quaternion (x, y, z, w).
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  static Quat FromAngleZ(float degrees) {
    // A quaternion stores the half angle: 90 degrees gives h = 0.785 and z = w = 0.707.
    float h = degrees * 0.5f * 0.017453292f;
    return {0, 0, std::sin(h), std::cos(h)};
  }
  // Undoes the half angle, so the result lies in -360..360 and is not wrapped to a half turn: 270
  // comes back as 270, but 450 comes back as -270.
  float AngleZ() const { return 2.0f * std::atan2(z, w) * 57.29578f; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static Color Lerp(Color a, Color b, float t) {
    // T is held to 0..1, so the blend never leaves the span between the two colours; the channels
    // themselves are not limited.
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
};

namespace Mathf {
inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 57.29578f;

inline float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// T may lie outside 0..1 and then runs past the ends: from 0 to 10 at 1.5 gives 15.
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Rounds halves to the even neighbour (2.5 -> 2, 3.5 -> 4), as the editor's integer rounding does.
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }
// Floor rounds down for negative values too, so Repeat(-30, 360) is -30 + 360 = 330. The clamp
// catches rounding at the edges. LENGTH must be positive: 0 would divide by zero, and std::clamp
// needs its bounds in order.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
// Shortest signed difference between two angles in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference is -340, which wraps to 20. From 10 to 350 it is 340, which
  // the next line turns into -20. Exactly half a turn stays +180.
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
// Interpolates angles the shortest way round.
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowards(float current, float target, float maxDelta) {
  // Returning TARGET itself ends the motion exactly, without overshoot: steps of 3 from 0 to 10
  // give 3, 6, 9, 10.
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
// Moves CURRENT toward TARGET by at most MAXDISTANCE; lands on TARGET when it is nearer.
inline Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDistance) {
  const Vec3 d = target - current;
  const float length = d.Length();
  // The zero test matters when MAXDISTANCE is negative; without it, equal points would divide by
  // zero below.
  if (length <= maxDistance || length == 0.0f) return target;
  return current + d * (maxDistance / length);
}
// Turns CURRENT toward TARGET (degrees) the shortest way by at most MAXDELTA.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  const float d = DeltaAngle(current, target);
  if (std::fabs(d) <= maxDelta) return target;
  // The sum is not wrapped: from 350 toward 10 in steps of 5 it goes 355, 360, 365 and then lands
  // on 10.
  return current + (d > 0 ? maxDelta : -maxDelta);
}
}  // namespace Mathf

}  // namespace eng
