#include "engine/path/path_agent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_search.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {

namespace {
// One search at a time on the main thread: every agent shares the buffers.
PathSearch& SharedSearch() {
  static PathSearch search;
  return search;
}
PathResult& SharedResult() {
  static PathResult result;
  return result;
}
}  // namespace

void PathAgent::SetDestination(Vec2 destination) {
  if (!hasDestination_) searchNow_ = true;
  hasDestination_ = true;
  destination_ = destination;
}

void PathAgent::ClearDestination() {
  hasDestination_ = false;
  searchNow_ = false;
  ClearPath();
}

void PathAgent::SearchPath() { searchNow_ = true; }

float PathAgent::remainingDistance() const { return follower_.RemainingDistance(Position()); }

void PathAgent::Awake() { body_ = GetComponent<Rigidbody2D>(); }

void PathAgent::OnEnable() {
  // Switched back on (a pooled copy, say), it may stand anywhere: start from rest, search afresh.
  lastPosition_ = Position();
  velocity_ = {};
  desiredVelocity_ = {};
  searchNow_ = hasDestination_;
}

void PathAgent::Update() {
  if (!body_) Step(Time::deltaTime());
}

void PathAgent::FixedUpdate() {
  if (body_) Step(Time::deltaTime());
}

Vec2 PathAgent::Position() const {
  if (Rigidbody2D* body = body_.Get()) return body->position();
  return transform()->position().xy();
}

void PathAgent::Step(float dt) {
  if (!(dt > 0)) return;
  Vec2 position = Position();
  velocity_ = (position - lastPosition_) / dt;
  lastPosition_ = position;

  MovingGrid* grid = MovingGrid::Current();
  if (hasDestination_ && RepathDue(grid)) Search(grid, position);

  follower_.SetSettings({maxSpeed, maxAcceleration, rotationSpeed, endReachedDistance});
  Vec2 next;
  if (isStopped) {
    float speed = Mathf::MoveTowards(desiredVelocity_.Length(), 0.0f, std::max(maxAcceleration, 0.0f) * dt);
    desiredVelocity_ = desiredVelocity_.Normalized() * speed;
    next = position + desiredVelocity_ * dt;
  } else {
    PathStep step = follower_.Step(position, desiredVelocity_, dt);
    desiredVelocity_ = step.velocity;
    next = step.position;
  }
  if (!canMove) return;
  if (Rigidbody2D* body = body_.Get()) {
    body->MovePosition(next);
  } else {
    float z = transform()->position().z;
    transform()->SetPosition({next.x, next.y, z});
  }
  if (enableRotation) Turn(dt);
}

bool PathAgent::RepathDue(MovingGrid* grid) const {
  if (searchNow_ || Time::time() >= nextSearch_ || grid != searchedGrid_.Get()) return true;
  return grid && grid->Revision() != searchedRevision_;
}

void PathAgent::Search(MovingGrid* grid, Vec2 from) {
  searchNow_ = false;
  nextSearch_ = Time::time() + std::max(repathRate, 0.0f);
  searchedGrid_ = grid;
  if (!grid) {
    ClearPath();
    return;
  }
  GridGraph& graph = grid->Graph();
  searchedRevision_ = graph.Revision();
  PathRequest request;
  request.start = from;
  request.end = destination_;
  request.maxSnapDistance = std::max(maxSnapDistance, 0.0f);
  PathResult& result = SharedResult();
  if (!SharedSearch().Find(graph, request, result)) {
    ClearPath();
    return;
  }
  path_.assign(result.points.begin(), result.points.end());
  follower_.SetPath(path_);
}

void PathAgent::ClearPath() {
  path_.clear();
  follower_.Clear();
}

void PathAgent::Turn(float dt) {
  if (desiredVelocity_.SqrLength() < 1e-6f) return;
  float current = transform()->angle();
  float wanted = std::atan2(desiredVelocity_.y, desiredVelocity_.x) * Mathf::Rad2Deg;
  float limit = std::max(rotationSpeed, 0.0f) * dt;
  float angle = current + Mathf::Clamp(Mathf::DeltaAngle(current, wanted), -limit, limit);
  if (Rigidbody2D* body = body_.Get())
    body->MoveRotation(angle);
  else
    transform()->SetAngle(angle);
}

SHEEP_COMPONENT(PathAgent, [](TypeBuilder<PathAgent>& t) {
  t.Field("maxSpeed", &PathAgent::maxSpeed);
  t.Field("maxAcceleration", &PathAgent::maxAcceleration);
  t.Field("rotationSpeed", &PathAgent::rotationSpeed);
  t.Field("repathRate", &PathAgent::repathRate);
  t.Field("endReachedDistance", &PathAgent::endReachedDistance);
  t.Field("maxSnapDistance", &PathAgent::maxSnapDistance);
  t.Field("canMove", &PathAgent::canMove);
  t.Field("enableRotation", &PathAgent::enableRotation);
  t.Field("isStopped", &PathAgent::isStopped);
  t.Method("SetDestination", &PathAgent::SetDestination);
  t.Method("ClearDestination", &PathAgent::ClearDestination);
  t.Method("SearchPath", &PathAgent::SearchPath);
});

}  // namespace eng
