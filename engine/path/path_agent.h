#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/path/path_follower.h"

namespace eng {

class MovingGrid;
class Rigidbody2D;

// Moves its object to a destination along paths found on the current MovingGrid.
// It searches again every repathRate seconds of scaled time, at once when a
// destination is first given, and whenever the grid changes (a scan or a recentre).
// Without a destination, a grid, or a path (the destination is off the grid or
// walled off) it is idle: it brakes to a stop and tries again at the next search.
// Enabled again, it starts from rest and searches at once.
//
// An object with a Rigidbody2D (looked up when the agent wakes) is moved in
// FixedUpdate with MovePosition and MoveRotation, so the physics world sees every
// step; one without is moved in Update through its transform. The agent steers the
// way PathFollower does: speed and acceleration limits, turns of at most
// rotationSpeed, braking in time to stop on the end.
class PathAgent : public Component {
 public:
  float maxSpeed = 3.0f;            // world units per second
  float maxAcceleration = 10.0f;    // world units per second squared
  float rotationSpeed = 360.0f;     // degrees per second, of the heading and of the object
  float repathRate = 0.5f;          // seconds between searches
  float endReachedDistance = 0.2f;  // world units
  // How far from a start or destination inside a blocked node a free node is taken.
  float maxSnapDistance = 2.0f;
  // Off: the desired velocity is still worked out, but something else moves the object.
  bool canMove = true;
  // Turns the object so that its right axis points where it moves.
  bool enableRotation = false;
  // Brakes to a stop and holds there, keeping destination and path.
  bool isStopped = false;

  // World point to head for; searched at once if the agent had none.
  void SetDestination(Vec2 destination);
  void ClearDestination();
  bool hasDestination() const { return hasDestination_; }
  Vec2 destination() const { return destination_; }
  // Searches now instead of at the next repath.
  void SearchPath();

  // The velocity the agent steers at this step (world units per second); 0 when idle.
  Vec2 desiredVelocity() const { return desiredVelocity_; }
  // How fast the object actually moved over the agent's last step, whoever moved it.
  Vec2 velocity() const { return velocity_; }
  bool hasPath() const { return follower_.HasPath(); }
  bool reachedEndOfPath() const { return follower_.ReachedEnd(); }
  float remainingDistance() const;
  // The path being followed, from where it was searched to its end; empty without one.
  const std::vector<Vec2>& pathPoints() const { return path_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  Vec2 Position() const;
  void Step(float dt);
  bool RepathDue(MovingGrid* grid) const;
  void Search(MovingGrid* grid, Vec2 from);
  void ClearPath();
  void Turn(float dt);

  Ref<Rigidbody2D> body_;
  bool hasBody_ = false;
  PathFollower follower_;
  std::vector<Vec2> path_;
  Vec2 destination_;
  bool hasDestination_ = false;
  bool searchNow_ = false;
  double nextSearch_ = 0;
  Ref<MovingGrid> searchedGrid_;
  std::uint32_t searchedRevision_ = 0;
  Vec2 desiredVelocity_;
  Vec2 velocity_;
  Vec2 lastPosition_;
};

}  // namespace eng
