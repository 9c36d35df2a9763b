#include "engine/path/grid_graph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace eng {

GridGraph::GridGraph(Vec2 centre, int width, int depth, float nodeSize)
    : anchor_(centre), centre_(centre), width_(width), depth_(depth), nodeSize_(nodeSize) {
  assert(width > 0 && depth > 0 && "a grid graph needs at least one node");
  assert(nodeSize > 0 && "a grid graph's node size must be positive");
  walkable_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth), 1);
}

Vec2 GridGraph::Min() const {
  return centre_ - Vec2{static_cast<float>(width_), static_cast<float>(depth_)} * (nodeSize_ * 0.5f);
}

Vec2 GridGraph::Max() const {
  return centre_ + Vec2{static_cast<float>(width_), static_cast<float>(depth_)} * (nodeSize_ * 0.5f);
}

bool GridGraph::ScanNode(GridPoint node) const { return !test_ || !test_(NodeCentre(node), nodeSize_); }

void GridGraph::Scan(GridBlockedTest test) {
  test_ = std::move(test);
  Rescan();
}

void GridGraph::Rescan() {
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) walkable_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
  ++revision_;
}

int GridGraph::RescanRegion(Vec2 lo, Vec2 hi) {
  Vec2 a{std::fmin(lo.x, hi.x), std::fmin(lo.y, hi.y)};
  Vec2 b{std::fmax(lo.x, hi.x), std::fmax(lo.y, hi.y)};
  Vec2 min = Min(), max = Max();
  if (b.x < min.x || b.y < min.y || a.x > max.x || a.y > max.y) return 0;
  GridPoint from = ClampedNodeAt(a), to = ClampedNodeAt(b);
  for (int y = from.y; y <= to.y; ++y)
    for (int x = from.x; x <= to.x; ++x) walkable_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
  ++revision_;
  return (to.x - from.x + 1) * (to.y - from.y + 1);
}

int GridGraph::Recenter(Vec2 newCentre) {
  int dx = static_cast<int>(std::lround((newCentre.x - centre_.x) / nodeSize_));
  int dy = static_cast<int>(std::lround((newCentre.y - centre_.y) / nodeSize_));
  if (dx == 0 && dy == 0) return 0;
  // Measured from the first centre in whole nodes, so repeated moves do not drift the lattice.
  shift_.x += dx;
  shift_.y += dy;
  centre_ = anchor_ + Vec2{static_cast<float>(shift_.x), static_cast<float>(shift_.y)} * nodeSize_;
  ++revision_;
  if (std::abs(dx) >= width_ || std::abs(dy) >= depth_) {
    for (int y = 0; y < depth_; ++y)
      for (int x = 0; x < width_; ++x) walkable_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
    return NodeCount();
  }
  shifted_.resize(walkable_.size());
  int scanned = 0;
  for (int y = 0; y < depth_; ++y) {
    for (int x = 0; x < width_; ++x) {
      GridPoint old{x + dx, y + dy};
      if (Contains(old)) {
        shifted_[Index({x, y})] = walkable_[Index(old)];
      } else {
        shifted_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
        ++scanned;
      }
    }
  }
  walkable_.swap(shifted_);
  return scanned;
}

void GridGraph::SetWalkable(GridPoint node, bool walkable) {
  assert(Contains(node) && "SetWalkable needs a node inside the grid");
  std::uint8_t& cell = walkable_[Index(node)];
  if ((cell != 0) == walkable) return;
  cell = walkable ? 1 : 0;
  ++revision_;
}

std::optional<GridPoint> GridGraph::NodeAt(Vec2 world) const {
  Vec2 local = (world - Min()) / nodeSize_;
  float fx = std::floor(local.x), fy = std::floor(local.y);
  if (!(fx >= 0 && fy >= 0 && fx < static_cast<float>(width_) && fy < static_cast<float>(depth_))) return std::nullopt;
  return GridPoint{static_cast<int>(fx), static_cast<int>(fy)};
}

GridPoint GridGraph::ClampedNodeAt(Vec2 world) const {
  Vec2 local = (world - Min()) / nodeSize_;
  // Clamp in floating point first: a far-away point must not overflow the int cast.
  float fx = std::floor(Mathf::Clamp(local.x, 0.0f, static_cast<float>(width_ - 1)));
  float fy = std::floor(Mathf::Clamp(local.y, 0.0f, static_cast<float>(depth_ - 1)));
  return {static_cast<int>(fx), static_cast<int>(fy)};
}

Vec2 GridGraph::NodeCentre(GridPoint node) const {
  return Min() + Vec2{static_cast<float>(node.x) + 0.5f, static_cast<float>(node.y) + 0.5f} * nodeSize_;
}

std::optional<GridPoint> GridGraph::NearestWalkable(Vec2 world, float maxDistance) const {
  if (!(maxDistance >= 0)) return std::nullopt;
  GridPoint c = ClampedNodeAt(world);
  int maxRing = std::max(std::max(c.x, width_ - 1 - c.x), std::max(c.y, depth_ - 1 - c.y));
  float maxSqr = maxDistance * maxDistance;
  std::optional<GridPoint> best;
  float bestSqr = 0;
  auto consider = [&](int x, int y) {
    GridPoint n{x, y};
    if (!Contains(n) || walkable_[Index(n)] == 0) return;
    float d = (NodeCentre(n) - world).SqrLength();
    if (d > maxSqr) return;
    if (!best || d < bestSqr || (d == bestSqr && (y < best->y || (y == best->y && x < best->x)))) {
      best = n;
      bestSqr = d;
    }
  };
  for (int r = 0; r <= maxRing; ++r) {
    // The clamped point lies in node c, so every centre on ring r is at least this far
    // from the point (projection onto the grid only brings points closer).
    float bound = (static_cast<float>(r) - 0.5f) * nodeSize_;
    if (r > 0 && bound > maxDistance) break;
    if (best && r > 0 && bestSqr < bound * bound) break;
    for (int y = c.y - r; y <= c.y + r; ++y) {
      if (y < 0 || y >= depth_) continue;
      if (y == c.y - r || y == c.y + r) {
        for (int x = c.x - r; x <= c.x + r; ++x) consider(x, y);
      } else {
        consider(c.x - r, y);
        consider(c.x + r, y);
      }
    }
  }
  return best;
}

}  // namespace eng
