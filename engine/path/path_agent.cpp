#include "engine/path/path_agent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/path/crowd.h"
#include "engine/path/moving_grid.h"
#include "engine/path/path_search.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_system.h"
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

// Free rings of nodes that give a body of RADIUS room around a node's centre.
int ClearanceFor(float radius, float nodeSize) {
  if (!(radius > 0) || !(nodeSize > 0)) return 0;
  return std::clamp(static_cast<int>(std::ceil(radius / nodeSize - 0.5f - 1e-4f)), 0, GridGraph::kMaxClearance);
}

// The lower-left and upper-right corners of a collider's shape in its object's space.
bool ShapeBounds(const Collider2D& c, Vec2& lo, Vec2& hi) {
  if (auto* box = dynamic_cast<const BoxCollider2D*>(&c)) {
    lo = c.offset - box->size * 0.5f;
    hi = c.offset + box->size * 0.5f;
  } else if (auto* capsule = dynamic_cast<const CapsuleCollider2D*>(&c)) {
    lo = c.offset - capsule->size * 0.5f;
    hi = c.offset + capsule->size * 0.5f;
  } else if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
    lo = c.offset - Vec2{circle->radius, circle->radius};
    hi = c.offset + Vec2{circle->radius, circle->radius};
  } else if (auto* polygon = dynamic_cast<const PolygonCollider2D*>(&c); polygon && !polygon->points.empty()) {
    lo = hi = polygon->points.front();
    for (Vec2 p : polygon->points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    lo = lo + c.offset;
    hi = hi + c.offset;
  } else {
    return false;
  }
  return true;
}

// Seconds over which the agents' searches after a recentre are spread.
constexpr float kRecentreSpread = 0.25f;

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

void PathAgent::Awake() {
  body_ = GetComponent<Rigidbody2D>();
  radius_ = radius >= 0 ? radius : BodyRadius();
  Crowd* crowd = Crowd::Current();
  phase_ = crowd ? crowd->NextPhase() : 0.0f;
}

float PathAgent::BodyRadius() const {
  bool any = false;
  Vec2 lo, hi;
  auto add = [&](const Collider2D& c, Vec2 at) {
    Vec2 a, b;
    if (c.isTrigger || !ShapeBounds(c, a, b)) return;
    a = a + at;
    b = b + at;
    lo = any ? Vec2{std::min(lo.x, a.x), std::min(lo.y, a.y)} : a;
    hi = any ? Vec2{std::max(hi.x, b.x), std::max(hi.y, b.y)} : b;
    any = true;
  };
  for (Collider2D* c : gameObject()->GetComponents<Collider2D>()) add(*c, {});
  for (int i = 0; i < gameObject()->ChildCount(); ++i) {
    GameObject* child = gameObject()->Child(i);
    for (Collider2D* c : child->GetComponents<Collider2D>()) add(*c, child->transform()->localPosition().xy());
  }
  if (!any) return 0;
  return 0.5f * std::min(hi.x - lo.x, hi.y - lo.y);
}

void PathAgent::OnEnable() {
  // Switched back on (a pooled copy, say), it may stand anywhere: start from rest, search afresh.
  lastPosition_ = Position();
  velocity_ = {};
  desiredVelocity_ = {};
  searchNow_ = hasDestination_;
}

// An agent moves in one of the two hooks, by whether it has a body; the other sleeps
// (a body destroyed later wakes it).
void PathAgent::Update() {
  if (body_) {
    SleepHook(HookUpdate);
    return;
  }
  Step(Time::deltaTime());
}

void PathAgent::FixedUpdate() {
  if (!body_) {
    SleepHook(HookFixedUpdate);
    return;
  }
  Step(Time::deltaTime());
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
  Move(position, next, dt);
  if (enableRotation) Turn(dt);
}

void PathAgent::Move(Vec2 position, Vec2 next, float dt) {
  Rigidbody2D* body = body_.Get();
  if (!body) {
    float z = transform()->position().z;
    transform()->SetPosition({next.x, next.y, z});
    return;
  }
  if (body->bodyType == BodyType::Static) {
    body->MovePosition(next);
    return;
  }
  Vec2 v = desiredVelocity_;
  if (body->bodyType == BodyType::Dynamic) {
    if (Crowd* crowd = Crowd::Current()) v = v + crowd->Join(this, position, radius_, std::max(maxSpeed, 0.0f));
    // The world step adds gravity, then damps: start from what lands on the wanted velocity.
    Vec2 gravity = PhysicsSystem::Exists() ? PhysicsSystem::Get().world().Gravity() : Vec2{};
    v = v * (1 + dt * std::max(body->linearDrag, 0.0f)) - gravity * (body->gravityScale * dt);
  }
  body->SetVelocity(v);
}

bool PathAgent::RepathDue(MovingGrid* grid) {
  if (searchNow_ || offGrid_ || grid != searchedGrid_.Get()) return true;
  if (grid) {
    const GridGraph& graph = grid->Graph();
    if (graph.WallRevision() != searchedWalls_) return true;
    if (graph.Revision() != searchedRevision_) {
      // Recentred: new water came in at the edges. Each agent looks again at its own
      // moment of the next little while, so the crowd does not search all in one step.
      searchedRevision_ = graph.Revision();
      double spread = std::min(std::max(repathRate, 0.0f), kRecentreSpread);
      nextSearch_ = std::min(nextSearch_, Time::time() + spread * phase_);
    }
  }
  return Time::time() >= nextSearch_;
}

void PathAgent::Search(MovingGrid* grid, Vec2 from) {
  searchNow_ = false;
  nextSearch_ = Time::time() + std::max(repathRate, 0.0f);
  searchedGrid_ = grid;
  offGrid_ = false;
  if (!grid) {
    ClearPath();
    return;
  }
  GridGraph& graph = grid->Graph();
  searchedWalls_ = graph.WallRevision();
  searchedRevision_ = graph.Revision();
  if (!graph.NodeAt(from)) {
    offGrid_ = true;
    HeadStraight(from);
    return;
  }
  PathRequest request;
  request.start = from;
  // A destination off the grid, or above its ceiling, is headed for from the nearest
  // point within.
  float inset = graph.NodeSize() * 0.25f;
  Vec2 lo = graph.Min() + Vec2{inset, inset}, hi = graph.Max() - Vec2{inset, inset};
  hi.y = std::max(lo.y, std::min(hi.y, graph.Ceiling() - graph.NodeSize() * 0.5f));
  request.end = {Mathf::Clamp(destination_.x, lo.x, hi.x), Mathf::Clamp(destination_.y, lo.y, hi.y)};
  const bool within = request.end == destination_;
  request.clearance = ClearanceFor(radius_, graph.NodeSize());
  request.maxSnapDistance = std::max(maxSnapDistance, 0.0f) + radius_;
  request.maxExpanded = std::max(maxSearchNodes, 0);
  PathResult& result = SharedResult();
  if (!SharedSearch().Find(graph, request, result)) {
    // A search cut short proves nothing: the old path still leads somewhere useful.
    if (!result.gaveUp) ClearPath();
    return;
  }
  path_.assign(result.points.begin(), result.points.end());
  // Snapped away for room, the path still ends on the destination itself.
  std::optional<GridPoint> endNode = graph.NodeAt(destination_);
  if (within && !(path_.back() == destination_) && endNode && graph.IsWalkable(*endNode)) path_.push_back(destination_);
  follower_.SetPath(path_);
}

void PathAgent::HeadStraight(Vec2 from) {
  path_.assign({from, destination_});
  follower_.SetPath(path_);
}

void PathAgent::ClearPath() {
  path_.clear();
  follower_.Clear();
}

void PathAgent::Turn(float dt) {
  if (desiredVelocity_.SqrLength() < 1e-6f) return;
  float current = transform()->angle();
  float wanted = std::atan2(desiredVelocity_.y, desiredVelocity_.x) * Mathf::Rad2Deg + headingAngle;
  float limit = std::max(rotationSpeed, 0.0f) * dt;
  float turn = Mathf::Clamp(Mathf::DeltaAngle(current, wanted), -limit, limit);
  Rigidbody2D* body = body_.Get();
  if (!body) {
    transform()->SetAngle(current + turn);
  } else if (body->bodyType == BodyType::Static) {
    body->MoveRotation(current + turn);
  } else {
    // Turned by the world step too, so that it never jumps into a neighbour.
    float damping = body->bodyType == BodyType::Dynamic ? 1 + dt * std::max(body->angularDrag, 0.0f) : 1.0f;
    body->SetAngularVelocity(turn / dt * damping);
  }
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
  t.Field("headingAngle", &PathAgent::headingAngle);
  t.Field("isStopped", &PathAgent::isStopped);
  t.Field("radius", &PathAgent::radius);
  t.Field("maxSearchNodes", &PathAgent::maxSearchNodes);
  t.Method("SetDestination", &PathAgent::SetDestination);
  t.Method("ClearDestination", &PathAgent::ClearDestination);
  t.Method("SearchPath", &PathAgent::SearchPath);
});

}  // namespace eng
