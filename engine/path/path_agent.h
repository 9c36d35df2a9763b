#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/path/path_follower.h"

namespace eng {

class MovingGrid;
class Rigidbody2D;

// Moves its object to a destination along paths found on the current MovingGrid.
// It searches at once when a destination is first given or the grid's walls change
// (a scan), every repathRate seconds of scaled time, and soon after the grid
// recentres: each agent at its own moment of the next quarter second, so that a
// crowd does not search all in one step. A search gives up after maxSearchNodes
// nodes and the agent keeps the path it had. Off the grid it heads straight for the
// destination until it is back on it; for a destination off the grid or above the
// grid's ceiling it heads to the nearest point within. Without a destination, a
// grid, or a path (the destination is walled off) it is idle: it brakes to a stop
// and tries again at the next search. Enabled again, it starts from rest and
// searches at once.
//
// Paths keep radius away from blocked nodes (rounded to whole nodes), and end on
// the destination itself even when it lies closer to a wall than that.
//
// An object with a dynamic or kinematic Rigidbody2D (looked up when the agent wakes)
// is moved in FixedUpdate by setting the body's velocity to the desired velocity
// (allowing for its drag and gravity), so its contacts hold: it pushes and is
// pushed, and goes through no solid collider. Dynamic ones also steer apart where
// their radii overlap, so a crowd that does not collide with itself still spreads.
// One with a static body is moved with MovePosition; one without a body in Update
// through its transform. The agent steers the way PathFollower does: speed and
// acceleration limits, turns of at most rotationSpeed, braking in time to stop on
// the end.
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
  // Degrees: the object's angle while it heads along +x. A template authored turned
  // (its art standing at a quarter turn on its root) turns by its heading plus this.
  float headingAngle = 0;
  // Brakes to a stop and holds there, keeping destination and path.
  bool isStopped = false;
  // World units; below 0, half the lesser side of the box round the object's solid
  // colliders, taken when the agent wakes.
  float radius = -1;
  // Nodes a search may expand before it gives up (0: no limit).
  int maxSearchNodes = 1000;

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

  // The room the agent's paths keep, in world units (see radius).
  float Radius() const { return radius_; }

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  Vec2 Position() const;
  void Step(float dt);
  bool RepathDue(MovingGrid* grid);
  void Search(MovingGrid* grid, Vec2 from);
  void HeadStraight(Vec2 from);
  void ClearPath();
  // From POSITION, where the agent stands, to NEXT.
  void Move(Vec2 position, Vec2 next, float dt);
  void Turn(float dt);
  float BodyRadius() const;

  Ref<Rigidbody2D> body_;
  bool hasBody_ = false;
  PathFollower follower_;
  std::vector<Vec2> path_;
  Vec2 destination_;
  bool hasDestination_ = false;
  bool searchNow_ = false;
  double nextSearch_ = 0;
  Ref<MovingGrid> searchedGrid_;
  std::uint32_t searchedWalls_ = 0;
  std::uint32_t searchedRevision_ = 0;
  bool offGrid_ = false;
  float radius_ = 0;
  float phase_ = 0;  // 0..1: when after a recentre this agent searches
  Vec2 desiredVelocity_;
  Vec2 velocity_;
  Vec2 lastPosition_;
};

}  // namespace eng
