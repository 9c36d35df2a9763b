#pragma once
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"

namespace eng {

// A node's column (x, left to right) and row (y, bottom to top) in a grid graph.
struct GridPoint {
  int x = 0, y = 0;
  constexpr bool operator==(const GridPoint&) const = default;
};

// Answers whether the square node with this world centre and side is blocked
// (typically: a collider of the chosen layers overlaps it). Called during scans only.
using GridBlockedTest = std::function<bool(Vec2 centre, float nodeSize)>;

// The eight moves of a grid search, in the order of the bits of a neighbour mask:
// right, left, up, down, then up-right, up-left, down-right, down-left.
inline constexpr int kGridMoveX[8] = {1, -1, 0, 0, 1, -1, 1, -1};
inline constexpr int kGridMoveY[8] = {0, 0, 1, -1, 1, 1, -1, -1};

// A rectangle of square nodes in world units, each walkable or blocked, for path
// searches. Nodes are laid out from the lower-left corner; node (x, y) covers
// [corner + (x, y) * nodeSize, corner + (x + 1, y + 1) * nodeSize).
//
// The node lattice never moves relative to the world: Recenter shifts the grid by
// whole nodes, so a wall stays on the same world cells however often the grid
// follows its target. Every change of walkability bumps Revision(), so an agent can
// tell when a path it holds was found on an older state.
class GridGraph {
 public:
  // The most nodes a grid may have, and along each side, so that node indices and
  // counts fit an int and a coordinate 16 bits.
  static constexpr std::int64_t kMaxNodes = std::int64_t{1} << 26;
  static constexpr int kMaxSide = 65535;
  // Clearances above this many free rings count as this many.
  static constexpr int kMaxClearance = 8;

  // WIDTH x DEPTH nodes of side NODESIZE world units around CENTRE, all walkable
  // until scanned. Width, depth and node size must be positive and width x depth at
  // most kMaxNodes, neither side above kMaxSide (see FitsNodeLimit).
  GridGraph(Vec2 centre, int width, int depth, float nodeSize);

  static bool FitsNodeLimit(int width, int depth) {
    return width > 0 && depth > 0 && width <= kMaxSide && depth <= kMaxSide &&
           static_cast<std::int64_t>(width) * depth <= kMaxNodes;
  }

  Vec2 Centre() const { return centre_; }
  int Width() const { return width_; }
  int Depth() const { return depth_; }
  int NodeCount() const { return width_ * depth_; }
  float NodeSize() const { return nodeSize_; }
  // World lower-left and upper-right corners of the covered area.
  Vec2 Min() const;
  Vec2 Max() const;
  std::uint32_t Revision() const { return revision_; }
  // Bumped by the changes that can block or open a spot of the world (scans and
  // SetWalkable) but not by Recenter, after which a path found before still runs
  // through the same water.
  std::uint32_t WallRevision() const { return wallRevision_; }

  // Nodes whose centre lies above this world height are blocked whatever the test
  // says (a sea's surface). +infinity (the default) sets no ceiling.
  float Ceiling() const { return ceiling_; }
  // Takes effect at the next scan of each node.
  void SetCeiling(float worldY) { ceiling_ = worldY; }

  // Keeps TEST (until the next Scan) for later rescans and recentring, then scans
  // every node with it. Whatever the test captures must outlive that use.
  void Scan(GridBlockedTest test);
  // Scans every node again with the kept test (all walkable when none was given).
  void Rescan();
  // Scans again every node whose square overlaps the world box [lo, hi] (corners in
  // any order); the rest keep their state. Returns how many nodes were scanned.
  int RescanRegion(Vec2 lo, Vec2 hi);
  // Moves the grid so that its centre is the lattice point nearest NEWCENTRE (whole
  // nodes). Nodes that stay inside keep their state; only nodes that come into the
  // grid are scanned, with the kept test (walkable when none was given). Returns how
  // many nodes were scanned: 0 when the grid did not move.
  int Recenter(Vec2 newCentre);

  bool Contains(GridPoint node) const { return node.x >= 0 && node.y >= 0 && node.x < width_ && node.y < depth_; }
  // False for nodes outside the grid.
  bool IsWalkable(GridPoint node) const { return Contains(node) && walkable_[Index(node)] != 0; }
  // Sets one node by hand (a door opened by a script, tests). NODE must be inside.
  void SetWalkable(GridPoint node, bool walkable);

  // The node whose square holds the world point, or none outside the grid.
  std::optional<GridPoint> NodeAt(Vec2 world) const;
  // The node holding the point, or the nearest node on the border for points outside.
  GridPoint ClampedNodeAt(Vec2 world) const;
  Vec2 NodeCentre(GridPoint node) const;

  // The walkable node whose centre is nearest to the world point (the point's own
  // node when walkable), searching no farther than MAXDISTANCE world units from the
  // point; none when there is no such node. Ties go to the lower row, then column.
  std::optional<GridPoint> NearestWalkable(Vec2 world, float maxDistance) const;

  // The walkable node nearest the point, as NearestWalkable, among the nodes with at
  // least CLEARANCE free rings of nodes around them (see Clearance); 0 is NearestWalkable.
  std::optional<GridPoint> NearestUsable(Vec2 world, float maxDistance, int clearance) const;

  // How many rings of walkable nodes surround a node, up to kMaxClearance: 0 for a
  // node next to a blocked one, -1 for a blocked node. The grid's edge blocks nothing.
  int Clearance(GridPoint node) const;
  bool IsUsable(GridPoint node, int clearance) const;

  // Per node (row-major), the moves a search may take from it: bit i is move i of
  // kGridMoveX/Y, set when the node it leads to is inside the grid and usable and, for
  // a diagonal, both nodes it passes between are usable too (paths never cut a
  // corner). Usable means walkable with at least CLEARANCE free rings (0: walkable).
  // Kept current through every change; a blocked node has no moves. The pointer holds
  // until the grid next changes.
  const std::uint8_t* NeighbourMasks(int clearance = 0) const;

  // Row-major index (y * Width + x) of a node inside the grid, and back.
  int Index(GridPoint node) const { return node.y * width_ + node.x; }
  GridPoint PointOf(int index) const { return {index % width_, index / width_}; }
  // Walkability by row-major index, for searches that walk the grid by index.
  bool IsWalkableIndex(int index) const { return walkable_[static_cast<std::size_t>(index)] != 0; }

 private:
  bool ScanNode(GridPoint node) const;
  void ScanAll();
  // Masks of the nodes in the box (inclusive, clamped), after their walkability changed.
  void UpdateMasks(int x0, int y0, int x1, int y1);
  const std::vector<std::int8_t>& Clearances() const;
  bool UsableIndex(int index, int clearance) const;

  Vec2 anchor_;
  GridPoint shift_;
  Vec2 centre_;
  int width_, depth_;
  float nodeSize_;
  std::uint32_t revision_ = 0;
  std::uint32_t wallRevision_ = 0;
  GridBlockedTest test_;
  std::vector<std::uint8_t> walkable_;
  std::vector<std::uint8_t> shifted_;
  float ceiling_;
  std::vector<std::uint8_t> masks_;  // clearance 0, kept current with every change
  // Worked out on demand and kept until the next change (revision).
  mutable std::vector<std::int8_t> clearance_;
  mutable std::uint32_t clearanceRevision_ = ~0u;
  struct ClearMasks {
    std::uint32_t revision = ~0u;
    std::vector<std::uint8_t> masks;
  };
  mutable std::vector<ClearMasks> clearMasks_;  // index: clearance - 1
};

}  // namespace eng
