#pragma once
#include <span>
#include <vector>

#include "engine/core/math.h"

namespace eng {

struct PathFollowerSettings {
  float maxSpeed = 3.0f;        // world units per second
  float acceleration = 10.0f;   // world units per second squared, speeding up and braking alike
  float turnSpeed = 360.0f;     // degrees per second the heading may turn while moving
  float reachDistance = 0.2f;   // world units: the end counts as reached this close
};

struct PathStep {
  Vec2 position;  // after the step
  Vec2 velocity;  // the velocity the agent wants for the step (its desired velocity)
  bool reachedEnd = false;
};

// Steers a point along a path one time step at a time: the heading turns toward the
// next waypoint at most turnSpeed, the speed changes by at most acceleration (save
// the one step that lands on the end instead of passing it) and stays within
// maxSpeed, drops while the heading is off the waypoint and brakes in time to stop
// on the end. A waypoint is passed when it is within reachDistance or
// the agent has gone beyond it along the path. Once within reachDistance of the end
// the follower reports it and settles on the end point. Pure arithmetic on its
// inputs: the same calls give the same steps.
class PathFollower {
 public:
  PathFollower() = default;
  explicit PathFollower(const PathFollowerSettings& settings) : settings_(settings) {}

  const PathFollowerSettings& Settings() const { return settings_; }
  void SetSettings(const PathFollowerSettings& settings) { settings_ = settings; }

  // Follows POINTS from its second point on (the first is where the path began).
  // Copies the points; an empty list is the same as Clear.
  void SetPath(std::span<const Vec2> points);
  void Clear();
  bool HasPath() const { return !points_.empty(); }
  bool ReachedEnd() const { return reached_; }
  // The waypoint being steered to; only with a path.
  int NextIndex() const { return next_; }
  Vec2 NextPoint() const;
  // Distance from POSITION along the rest of the path to its end; 0 without a path.
  float RemainingDistance(Vec2 position) const;

  // One step of DT seconds from POSITION moving at VELOCITY. Without a path the agent
  // brakes to a stop; a DT of 0 or less changes nothing.
  PathStep Step(Vec2 position, Vec2 velocity, float dt);

 private:
  void AdvanceWaypoints(Vec2 position);
  // HEADING turned toward DESIRED by at most MAXTURN radians.
  Vec2 TurnToward(Vec2 heading, Vec2 desired, float maxTurn);

  PathFollowerSettings settings_;
  std::vector<Vec2> points_;
  std::vector<float> remainingAfter_;  // path length from each point to the end
  int next_ = 0;
  bool reached_ = false;
  float turnLimit_ = -1, turnCos_ = 1, turnSin_ = 0;  // of the last turn limit
};

}  // namespace eng
