#pragma once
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
// buffers between calls: after the first search on a grid of a given size it
// allocates nothing (given a PathResult that is reused too). Not for use from two
// threads at once.
class PathSearch {
 public:
  // Fills OUT and returns out.found. A start or end outside the grid, an unusable
  // start or end with no usable node within reach, a walled-off end or the
  // expansion limit all give found = false and no points.
  bool Find(const GridGraph& graph, const PathRequest& request, PathResult& out);
  PathResult Find(const GridGraph& graph, const PathRequest& request);

 private:
  struct Node {
    std::uint32_t stamp = 0;  // == stamp_ once reached by the current search
    float g = 0;
    int parent = -1;
    int heapPos = kClosed;  // in heap_, or kQuick, or kClosed (also before it is pushed)
  };
  static constexpr int kClosed = -1;
  static constexpr int kQuick = -2;
  // An open-list entry in one integer, ordered as it is to come off the list: the
  // estimate's bits, the complement of the cost's bits (non-negative floats order like
  // their bits), the node's index and its coordinates. One comparison ranks two
  // entries, and the node needs no division to find its place.
  __extension__ using HeapEntry = unsigned __int128;

  void Prepare(int nodeCount);
  static HeapEntry Entry(float f, float g, int node, GridPoint at);
  static int NodeOf(HeapEntry entry) { return static_cast<int>(static_cast<std::uint32_t>(entry >> 32)); }
  void Push(HeapEntry entry);
  HeapEntry Pop();
  // Moves ENTRY, which belongs at POS or above it, up to its place.
  void SiftUp(int pos, HeapEntry entry);

  std::uint32_t stamp_ = 0;
  std::vector<Node> nodes_;
  // The open list: a 4-ary min-heap, and beside it a stack of entries each smaller
  // than the one below, so that a push that beats them all (a step straight on,
  // mostly) costs no heap work. A node whose cost drops while on the stack is pushed
  // again and its old entry skipped when it comes off.
  std::vector<HeapEntry> heap_;
  std::vector<HeapEntry> quick_;
  std::vector<int> chain_;
};

}  // namespace eng
