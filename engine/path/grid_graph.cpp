/*
 * Holds a rectangular grid of square nodes around a centre and answers which are walkable, which
 * neighbours each can step to and how much room each has. Scans and SetWalkable write walkable_,
 * from which UpdateMasks derives the neighbour masks at once. Clearances and the masks for wider
 * agents are built when asked for and kept until revision_ moves, so a change to walkable_ must be
 * followed by both UpdateMasks and a new revision. Recenter slides the window over the world in
 * whole nodes, keeping what still overlaps. It raises revision_ but not wallRevision_, which the
 * other changes raise too.
 */
#include "engine/path/grid_graph.h"
#include "engine/core/check.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/core/log.h"

namespace eng {

namespace {

// The neighbour mask of node (x, y) of a W x D grid whose nodes USABLE tells apart.
template <typename Usable>
std::uint8_t MaskOf(int x, int y, int w, int d, const Usable& usable) {
  // An unusable node gets no neighbours at all, so no step leads out of it.
  if (!usable(y * w + x)) return 0;
  auto open = [&](int nx, int ny) { return nx >= 0 && ny >= 0 && nx < w && ny < d && usable(ny * w + nx); };
  bool right = open(x + 1, y), left = open(x - 1, y), up = open(x, y + 1), down = open(x, y - 1);
  // Bits 0 to 3 are right, left, up and down; bits 4 to 7 are right-up, left-up, right-down and
  // left-down. A diagonal needs both straight neighbours open, so that no step cuts a blocked
  // corner. With right, up and the node between them open the mask is 1 + 4 + 16 = 21; block up
  // and just 1 remains.
  std::uint8_t mask = static_cast<std::uint8_t>(right | left << 1 | up << 2 | down << 3);
  if (right && up && open(x + 1, y + 1)) mask |= 1 << 4;
  if (left && up && open(x - 1, y + 1)) mask |= 1 << 5;
  if (right && down && open(x + 1, y - 1)) mask |= 1 << 6;
  if (left && down && open(x - 1, y - 1)) mask |= 1 << 7;
  return mask;
}

}  // namespace

GridGraph::GridGraph(Vec2 centre, int width, int depth, float nodeSize)
    : anchor_(centre),
      centre_(centre),
      width_(width),
      depth_(depth),
      nodeSize_(nodeSize),
      ceiling_(std::numeric_limits<float>::infinity()) {
  if (!FitsNodeLimit(width, depth)) {
    // Nothing sensible can be searched on: callers check FitsNodeLimit first.
    Log::Error("GridGraph: " + std::to_string(width) + " x " + std::to_string(depth) + " nodes is no grid (1 to " +
               std::to_string(kMaxNodes) + " nodes)");
    std::abort();
  }
  SHEEP_CHECK(nodeSize > 0, "a grid graph's node size must be positive");
  walkable_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(depth), 1);
  masks_.resize(walkable_.size());
  // The masks start as zeros, which would mean no steps anywhere, so they are built even though
  // every node begins walkable.
  UpdateMasks(0, 0, width_ - 1, depth_ - 1);
}

Vec2 GridGraph::Min() const {
  return centre_ - Vec2{static_cast<float>(width_), static_cast<float>(depth_)} * (nodeSize_ * 0.5f);
}

Vec2 GridGraph::Max() const {
  return centre_ + Vec2{static_cast<float>(width_), static_cast<float>(depth_)} * (nodeSize_ * 0.5f);
}

// A node whose centre is above the ceiling is blocked whatever the test says. With no test set,
// the rest are walkable.
bool GridGraph::ScanNode(GridPoint node) const {
  Vec2 centre = NodeCentre(node);
  if (centre.y > ceiling_) return false;
  return !test_ || !test_(centre, nodeSize_);
}

void GridGraph::ScanAll() {
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) walkable_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
  UpdateMasks(0, 0, width_ - 1, depth_ - 1);
}

// Callers may pass a rectangle that reaches past the grid; it is cut to fit. The masks are read
// from walkable_, so that must be up to date first.
void GridGraph::UpdateMasks(int x0, int y0, int x1, int y1) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_ - 1);
  y1 = std::min(y1, depth_ - 1);
  auto walkable = [this](int i) { return walkable_[static_cast<std::size_t>(i)] != 0; };
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) masks_[Index({x, y})] = MaskOf(x, y, width_, depth_, walkable);
}

// Although const, this refills a cached vector, so the returned reference shows new values once a
// later call rebuilds it.
const std::vector<std::int8_t>& GridGraph::Clearances() const {
  if (clearanceRevision_ == revision_ && !clearance_.empty()) return clearance_;
  clearanceRevision_ = revision_;
  // Chessboard distance to the nearest blocked node, in two sweeps; the edge is open water.
  constexpr int kFar = kMaxClearance + 1;
  std::vector<std::int8_t>& d = clearance_;
  d.assign(walkable_.size(), kFar);
  auto at = [&](int x, int y) -> int { return x < 0 || y < 0 || x >= width_ || y >= depth_ ? kFar : d[Index({x, y})]; };
  for (int y = 0; y < depth_; ++y)
    for (int x = 0; x < width_; ++x) {
      int i = Index({x, y});
      if (!walkable_[i]) {
        d[i] = 0;
        continue;
      }
      // This sweep looks at the neighbours it has already visited, the left one and the three in
      // the row before; the sweep back covers the other four. Places off the grid count as kFar
      // and so do not lower the distance.
      int m = std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)});
      d[i] = static_cast<std::int8_t>(std::min(m + 1, kFar));
    }
  for (int y = depth_ - 1; y >= 0; --y)
    for (int x = width_ - 1; x >= 0; --x) {
      int i = Index({x, y});
      if (!walkable_[i]) continue;
      int m = std::min({at(x + 1, y), at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1)});
      d[i] = static_cast<std::int8_t>(std::min<int>(d[i], m + 1));
    }
  // Distances become clearances: a blocked node goes from 0 to -1, one touching it from 1 to 0,
  // the next from 2 to 1. Nodes far from any wall end at kMaxClearance.
  for (std::int8_t& v : d) v = static_cast<std::int8_t>(v - 1);
  return clearance_;
}

// Debug-only, as SetWalkable's: both run per node in the searches' and the generator's loops.
int GridGraph::Clearance(GridPoint node) const {
  assert(Contains(node) && "Clearance needs a node inside the grid");
  return Clearances()[Index(node)];
}

bool GridGraph::UsableIndex(int index, int clearance) const {
  if (walkable_[static_cast<std::size_t>(index)] == 0) return false;
  return clearance <= 0 || Clearances()[static_cast<std::size_t>(index)] >= clearance;
}

bool GridGraph::IsUsable(GridPoint node, int clearance) const { return Contains(node) && UsableIndex(Index(node), clearance); }

// The pointer for clearance 0 is the live array and shows later edits at once. The others point
// into a cache with one slot per clearance, which is brought up to date only by calling this
// again.
const std::uint8_t* GridGraph::NeighbourMasks(int clearance) const {
  if (clearance <= 0) return masks_.data();
  // Clearances() stops at kMaxClearance, so a larger request is read as that; otherwise no node
  // would pass.
  clearance = std::min(clearance, kMaxClearance);
  if (clearMasks_.size() < static_cast<std::size_t>(clearance)) clearMasks_.resize(clearance);
  ClearMasks& cached = clearMasks_[clearance - 1];
  if (cached.revision != revision_ || cached.masks.size() != walkable_.size()) {
    cached.revision = revision_;
    cached.masks.resize(walkable_.size());
    const std::vector<std::int8_t>& room = Clearances();
    // Blocked nodes have clearance -1 and CLEARANCE is at least 1 here, so this test rules them
    // out as well.
    auto usable = [&](int i) { return room[static_cast<std::size_t>(i)] >= clearance; };
    for (int y = 0; y < depth_; ++y)
      for (int x = 0; x < width_; ++x) cached.masks[Index({x, y})] = MaskOf(x, y, width_, depth_, usable);
  }
  return cached.masks.data();
}

void GridGraph::Scan(GridBlockedTest test) {
  test_ = std::move(test);
  Rescan();
}

void GridGraph::Rescan() {
  ScanAll();
  ++revision_;
  ++wallRevision_;
}

// The corners may come in any order. A region wholly outside returns 0 and leaves the revisions
// alone; otherwise both rise, even if no node changed.
int GridGraph::RescanRegion(Vec2 lo, Vec2 hi) {
  Vec2 a{std::fmin(lo.x, hi.x), std::fmin(lo.y, hi.y)};
  Vec2 b{std::fmax(lo.x, hi.x), std::fmax(lo.y, hi.y)};
  Vec2 min = Min(), max = Max();
  if (b.x < min.x || b.y < min.y || a.x > max.x || a.y > max.y) return 0;
  GridPoint from = ClampedNodeAt(a), to = ClampedNodeAt(b);
  for (int y = from.y; y <= to.y; ++y)
    for (int x = from.x; x <= to.x; ++x) walkable_[Index({x, y})] = ScanNode({x, y}) ? 1 : 0;
  // The masks of nodes just outside the region also depend on it, hence the border of one.
  // Rescanning nodes 2..4 of row 5 tests 3 nodes but rebuilds the masks of 1..5 in rows 4..6.
  UpdateMasks(from.x - 1, from.y - 1, to.x + 1, to.y + 1);
  ++revision_;
  ++wallRevision_;
  return (to.x - from.x + 1) * (to.y - from.y + 1);
}

int GridGraph::Recenter(Vec2 newCentre) {
  // The move is rounded to whole nodes: with nodes of 0.5, a shift of 1.2 becomes 2 nodes, or 1.0.
  // Less than half a node on both axes does nothing.
  int dx = static_cast<int>(std::lround((newCentre.x - centre_.x) / nodeSize_));
  int dy = static_cast<int>(std::lround((newCentre.y - centre_.y) / nodeSize_));
  if (dx == 0 && dy == 0) return 0;
  // Measured from the first centre in whole nodes, so repeated moves do not drift the lattice.
  shift_.x += dx;
  shift_.y += dy;
  // This must come before any ScanNode, which works out its place in the world from centre_.
  centre_ = anchor_ + Vec2{static_cast<float>(shift_.x), static_cast<float>(shift_.y)} * nodeSize_;
  ++revision_;
  if (std::abs(dx) >= width_ || std::abs(dy) >= depth_) {
    ScanAll();
    return NodeCount();
  }
  shifted_.resize(walkable_.size());
  int scanned = 0;
  for (int y = 0; y < depth_; ++y) {
    for (int x = 0; x < width_; ++x) {
      // The node now at (x, y) was at (x + dx, y + dy). With a width of 10 and dx = 2, columns
      // 0..7 are copied from 2..9 and columns 8 and 9 are scanned. Copied nodes are not tested
      // again, so changes made by SetWalkable move along with them.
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
  UpdateMasks(0, 0, width_ - 1, depth_ - 1);
  return scanned;
}

void GridGraph::SetWalkable(GridPoint node, bool walkable) {
  assert(Contains(node) && "SetWalkable needs a node inside the grid");
  std::uint8_t& cell = walkable_[Index(node)];
  // Leaving early keeps the revisions, and with them the cached clearances and masks, valid.
  if ((cell != 0) == walkable) return;
  cell = walkable ? 1 : 0;
  UpdateMasks(node.x - 1, node.y - 1, node.x + 1, node.y + 1);
  ++revision_;
  ++wallRevision_;
}

std::optional<GridPoint> GridGraph::NodeAt(Vec2 world) const {
  Vec2 local = (world - Min()) / nodeSize_;
  float fx = std::floor(local.x), fy = std::floor(local.y);
  // Written as a negated test so that NaN also counts as outside, and done before the cast to int.
  // The far edges are outside: a point exactly on Max() has no node.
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
  return NearestUsable(world, maxDistance, 0);
}

// Searches square rings around the node closest to the point, from the inside out. A negative or
// NaN distance finds nothing; a node exactly at maxDistance still counts.
std::optional<GridPoint> GridGraph::NearestUsable(Vec2 world, float maxDistance, int clearance) const {
  if (!(maxDistance >= 0)) return std::nullopt;
  GridPoint c = ClampedNodeAt(world);
  int maxRing = std::max(std::max(c.x, width_ - 1 - c.x), std::max(c.y, depth_ - 1 - c.y));
  float maxSqr = maxDistance * maxDistance;
  std::optional<GridPoint> best;
  float bestSqr = 0;
  auto consider = [&](int x, int y) {
    GridPoint n{x, y};
    if (!Contains(n) || !UsableIndex(Index(n), clearance)) return;
    float d = (NodeCentre(n) - world).SqrLength();
    if (d > maxSqr) return;
    // Equal distances go to the lower y, then the lower x, so the answer does not depend on the
    // order of the visits.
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
    // With nodes of size 1 and a best distance of 1.2, ring 2 cannot hold anything nearer than
    // 1.5, so the search ends there. A nearer node may still be on ring 1, which is why the first
    // hit is not returned at once.
    if (best && r > 0 && bestSqr < bound * bound) break;
    for (int y = c.y - r; y <= c.y + r; ++y) {
      if (y < 0 || y >= depth_) continue;
      // The first and last rows of a ring are walked in full, the rows between only at their two
      // ends, so no node is considered twice.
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
