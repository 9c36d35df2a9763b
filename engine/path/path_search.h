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
  // How far (world units) from a start or end inside a blocked node a walkable node
  // is looked for; beyond it there is no path.
  float maxSnapDistance = std::numeric_limits<float>::infinity();
};

struct PathResult {
  bool found = false;
  // World points from the exact start to the end, empty when nothing was found. The
  // end is exact when its node is walkable, else the centre of the nearest walkable
  // node; a start inside a blocked node is followed by the centre of the nearest
  // walkable one, where the path proper begins.
  std::vector<Vec2> points;
  // Nodes taken off the open list (the goal included) by this search.
  int expanded = 0;
};

// A* over a grid graph with eight moves per node. A diagonal move is allowed only when
// both nodes it passes between are walkable, so paths never cut a wall's corner.
// Costs are octile (1 per side, sqrt 2 per diagonal) and so is the heuristic, which
// keeps paths the shortest on the grid. The search keeps its buffers between calls:
// after the first search on a grid of a given size it allocates nothing (given a
// PathResult that is reused too). Not for use from two threads at once.
class PathSearch {
 public:
  // Fills OUT and returns out.found. A start or end outside the grid, a blocked
  // start or end with no walkable node within reach, a walled-off end or the
  // expansion limit all give found = false and no points.
  bool Find(const GridGraph& graph, const PathRequest& request, PathResult& out);
  PathResult Find(const GridGraph& graph, const PathRequest& request);

 private:
  struct HeapEntry {
    std::uint64_t key;  // see Key
    int node;
  };

  void Prepare(int nodeCount);
  static std::uint64_t Key(float f, float g);
  void Push(HeapEntry entry);
  HeapEntry Pop();
  void SiftUp(int pos);
  void SiftDown(int pos);
  void Place(int pos, const HeapEntry& entry);

  std::uint32_t stamp_ = 0;
  std::vector<std::uint32_t> seen_;  // == stamp_ for nodes reached by the current search
  std::vector<float> g_;
  std::vector<int> parent_;
  std::vector<int> heapPos_;  // -1 once closed
  std::vector<HeapEntry> heap_;
  std::vector<int> chain_;
};

}  // namespace eng
