#pragma once
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/math.h"
#include "engine/path/grid_graph.h"

namespace eng {

struct PathRequest {
  Vec2 start, end;  // world points
  // Drops the points in the middle of straight runs, keeping only the turns.
  bool simplify = true;
  // Gives up after taking this many nodes off the open list; 0 means no limit.
  int maxExpanded = 0;
  // How far (world units) from a start or end inside an unusable node a usable node
  // is looked for; beyond it there is no path.
  float maxSnapDistance = std::numeric_limits<float>::infinity();
  // Free rings of nodes the path keeps around it (a wide body's room, see
  // GridGraph::Clearance); 0 uses every walkable node.
  int clearance = 0;
};

struct PathResult {
  bool found = false;
  // Set when the expansion limit stopped the search before it found the end or ran
  // out of nodes: the end may still be reachable.
  bool gaveUp = false;
  // World points from the exact start to the end, empty when nothing was found. The
  // end is exact when its node is usable, else the centre of the nearest usable
  // node; a start inside an unusable node is followed by the centre of the nearest
  // usable one, where the path proper begins.
  std::vector<Vec2> points;
  // Nodes taken off the open list (the goal included) by this search.
  int expanded = 0;
};

// A* over a grid graph with eight moves per node. A diagonal move is allowed only when
// both nodes it passes between are usable, so paths never cut a wall's corner.
// Costs are octile (1 per side, sqrt 2 per diagonal) and so is the heuristic, which
// keeps paths the shortest on the grid. Nodes come off the open list by estimate,
// then by the larger cost so far, then by the lower row-major index, so the path
// found is fully determined by the grid and the request. The search keeps its
// buffers between calls and allocates only when its open list needs more room than
// earlier searches on a grid of that size did (given a PathResult that is reused too).
// Not for use from two threads at once.
class PathSearch {
 public:
  // Fills OUT and returns out.found. A start or end outside the grid, an unusable
  // start or end with no usable node within reach, a walled-off end or the
  // expansion limit all give found = false and no points.
  bool Find(const GridGraph& graph, const PathRequest& request, PathResult& out);
  PathResult Find(const GridGraph& graph, const PathRequest& request);

 private:
  struct Node {
    // The complement of the search's stamp above the bits of the cost so far (non-negative
    // floats order like their bits): a node the current search has not reached holds a
    // larger word than any it could be given, and one comparison tells whether a new cost
    // improves on the old. A closed node holds a cost of 0, which nothing improves on.
    std::uint64_t reach = ~std::uint64_t{0};
  };
  // An open-list entry in one integer, ordered as it is to come off the list: the
  // estimate's bits, the complement of the cost's bits, the node's index, the move that
  // reached it at that cost and its coordinates (no two entries share a node and a
  // cost, so the last two never decide). One comparison ranks two entries, and the node
  // needs no division to find its place.
  __extension__ using Entry = unsigned __int128;
  // The open list: a ring of buckets, each holding the entries whose estimate falls in
  // one slice of a unit (a 16th on grids of ordinary size), and beside it the lowest
  // bucket, kept in order with the smallest entry last. A step changes the estimate by 0
  // to 2 sqrt 2 (the octile estimate is consistent), so every open entry lies within
  // kBuckets slices of the lowest. The others are merely appended to and sorted when they
  // become the lowest; a step that keeps the estimate lands on top of the lowest. An
  // entry whose node has since got a cheaper cost is left behind and skipped.
  static constexpr int kNodeShift = 35;
  static_assert(GridGraph::kMaxNodes <= std::int64_t{1} << (64 - kNodeShift), "a node index fits its entry");
  static constexpr float kFinestScale = 16;
  static constexpr int kBuckets = 64;

  void Prepare(const GridGraph& graph);
  int BucketOf(float f) const { return static_cast<int>(f * scale_); }
  std::uint64_t Mark() const { return static_cast<std::uint64_t>(~stamp_) << 32; }
  static Entry MakeEntry(float f, std::uint32_t costBits, std::uint64_t place);
  // The low half of an entry.
  static std::uint64_t Place(int node, GridPoint at);
  static int NodeOf(Entry entry) { return static_cast<int>(static_cast<std::uint64_t>(entry) >> kNodeShift); }
  static std::uint8_t MoveOf(Entry entry) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(entry) >> 32 & 7); }
  static std::uint32_t CostBitsOf(Entry entry) { return ~static_cast<std::uint32_t>(entry >> 64); }
  void Push(Entry entry, float f);
  void InsertLowest(Entry entry);
  // Makes the next bucket of the ring the lowest.
  void Advance();
  // Takes the smallest entry off the open list into OUT; false when it is empty.
  bool Pop(Entry& out);

  std::uint32_t stamp_ = 0;
  std::vector<Node> nodes_;
  // Per closed node, the move (kGridMoveX/Y) that reached it at its cost: beside the
  // nodes, so that they stay small.
  std::vector<std::uint8_t> moves_;
  std::vector<std::vector<Entry>> buckets_;
  std::vector<Entry> lowest_;
  float scale_ = kFinestScale;  // buckets per unit of estimate, for this grid
  int lowestBucket_ = 0;        // bucket number (estimate x scale_) of the lowest
  int inRing_ = 0;              // entries in the ring, skipped ones included
  // Per neighbour mask, the byte offset in nodes_ of each move, 0 for a forbidden one.
  std::vector<std::ptrdiff_t> moveTable_;
  int tableWidth_ = 0;
  std::vector<int> chain_;
};

}  // namespace eng
