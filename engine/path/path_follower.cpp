/*
 * Moves a point along a list of waypoints, one time step per call. SetPath stores the points with
 * the length left after each, so braking and distance queries need one distance and one addition.
 * Step moves next_ past waypoints already met, turns the heading, picks a speed, moves the point
 * and checks the waypoints again. Progress lives in next_ and reached_, which only go forward
 * until SetPath or Clear resets them; position and velocity stay with the caller.
 */
#include "engine/path/path_follower.h"
#include "engine/core/check.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr float kStill = 1e-4f;  // speeds below this have no heading of their own

float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

Vec2 Rotate(Vec2 v, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void PathFollower::SetPath(std::span<const Vec2> points) {
  points_.assign(points.begin(), points.end());
  remainingAfter_.assign(points_.size(), 0.0f);
  // Summed from the end: points (0,0), (3,0), (3,4) give 7, 4, 0. The signed index lets an empty
  // path start at -2 and skip the loop.
  for (int i = static_cast<int>(points_.size()) - 2; i >= 0; --i)
    remainingAfter_[i] = remainingAfter_[i + 1] + Vec2::Distance(points_[i], points_[i + 1]);
  next_ = points_.size() > 1 ? 1 : 0;
  reached_ = false;
}

void PathFollower::Clear() {
  points_.clear();
  remainingAfter_.clear();
  next_ = 0;
  reached_ = false;
}

Vec2 PathFollower::NextPoint() const {
  SHEEP_CHECK(HasPath(), "NextPoint needs a path");
  return points_[next_];
}

float PathFollower::RemainingDistance(Vec2 position) const {
  if (!HasPath()) return 0.0f;
  return Vec2::Distance(position, points_[next_]) + remainingAfter_[next_];
}

void PathFollower::AdvanceWaypoints(Vec2 position) {
  const int last = static_cast<int>(points_.size()) - 1;
  const float reachSqr = settings_.reachDistance * settings_.reachDistance;
  while (next_ < last) {
    Vec2 waypoint = points_[next_];
    Vec2 along = waypoint - points_[next_ - 1];
    bool near = (position - waypoint).SqrLength() <= reachSqr;
    // With a waypoint at (3,0) reached from (0,0), position (3.1,2) gives 0.3 and passes it. A
    // repeated point has no direction, so only the distance test can pass it.
    bool beyond = along.SqrLength() > 0 && Vec2::Dot(position - waypoint, along) >= 0;
    if (!near && !beyond) break;
    ++next_;
  }
  if (next_ == last && (position - points_[last]).SqrLength() <= reachSqr) reached_ = true;
}

Vec2 PathFollower::TurnToward(Vec2 heading, Vec2 desired, float maxTurn) {
  const float cross = Cross(heading, desired), dot = Vec2::Dot(heading, desired);
  if (maxTurn < 0.5f * Mathf::PI) {
    // Both are unit vectors: within the limit the heading takes the desired direction,
    // beyond it it turns by the limit. The limit's sine and cosine are kept, since
    // the step and the turn speed seldom change.
    if (maxTurn != turnLimit_) {
      turnLimit_ = maxTurn;
      turnCos_ = std::cos(maxTurn);
      turnSin_ = std::sin(maxTurn);
    }
    // Below a quarter turn the sine grows with the angle, so comparing sines compares angles; dot
    // > 0 rules out directions behind.
    if (dot > 0 && std::fabs(cross) <= turnSin_) return desired;
    const float s = std::signbit(cross) ? -turnSin_ : turnSin_;
    return Vec2{heading.x * turnCos_ - heading.y * s, heading.x * s + heading.y * turnCos_}.Normalized();
  }
  return Rotate(heading, Mathf::Clamp(std::atan2(cross, dot), -maxTurn, maxTurn)).Normalized();
}

PathStep PathFollower::Step(Vec2 position, Vec2 velocity, float dt) {
  // Written as a negation so that a NaN step is turned away too.
  if (!(dt > 0)) return {position, velocity, reached_};
  const float maxSpeed = std::max(settings_.maxSpeed, 0.0f);
  const float accel = std::max(settings_.acceleration, 0.0f);
  float speed = velocity.Length();
  Vec2 heading = speed > kStill ? velocity / speed : Vec2{};
  speed = std::min(speed, maxSpeed);

  Vec2 toTarget;
  float distance = 0;
  if (HasPath()) {
    AdvanceWaypoints(position);
    toTarget = points_[next_] - position;
    distance = toTarget.Length();
  }

  float targetSpeed = 0;
  if (distance > kStill) {
    Vec2 desired = toTarget / distance;
    if (speed <= kStill) {
      heading = desired;
    } else {
      heading = TurnToward(heading, desired, std::max(settings_.turnSpeed, 0.0f) * Mathf::Deg2Rad * dt);
    }
    float remaining = distance + remainingAfter_[next_];
    // Slow while the nose is off the waypoint (a tight circle instead of orbiting it),
    // and never faster than can still stop on the end.
    targetSpeed = maxSpeed * std::max(Vec2::Dot(heading, desired), 0.0f);
    // From v² = 2ad: with acceleration 10 and 0.2 units left, the cap is 2.
    targetSpeed = std::min(targetSpeed, std::sqrt(2.0f * accel * remaining));
  }
  float newSpeed = Mathf::MoveTowards(speed, targetSpeed, accel * dt);
  // Caps the move at the distance left: 0.01 units in a 0.02 s step allow 0.5.
  if (HasPath() && next_ == static_cast<int>(points_.size()) - 1) newSpeed = std::min(newSpeed, distance / dt);

  PathStep step;
  step.velocity = heading * newSpeed;
  step.position = position + step.velocity * dt;
  // Checked again so that reachedEnd describes the position being returned.
  if (HasPath()) AdvanceWaypoints(step.position);
  step.reachedEnd = reached_;
  return step;
}

}  // namespace eng
