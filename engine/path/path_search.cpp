#include "engine/path/path_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>

namespace eng {

namespace {

constexpr float kDiagonal = 1.41421356f;

float Octile(GridPoint a, GridPoint b) {
  float dx = static_cast<float>(std::abs(a.x - b.x));
  float dy = static_cast<float>(std::abs(a.y - b.y));
  return dx + dy + (kDiagonal - 2.0f) * std::min(dx, dy);
}

void PushPoint(std::vector<Vec2>& points, Vec2 p) {
  if (points.empty() || !(points.back() == p)) points.push_back(p);
}

// The move from A to B as a step in -1..1 on each axis, for spotting straight runs.
GridPoint StepOf(GridPoint a, GridPoint b) {
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  return {sign(b.x - a.x), sign(b.y - a.y)};
}

}  // namespace

PathResult PathSearch::Find(const GridGraph& graph, const PathRequest& request) {
  PathResult result;
  Find(graph, request, result);
  return result;
}

void PathSearch::Prepare(int nodeCount) {
  auto n = static_cast<std::size_t>(nodeCount);
  if (seen_.size() != n) {
    seen_.assign(n, 0);
    g_.resize(n);
    parent_.resize(n);
    heapPos_.resize(n);
    heap_.reserve(n);
    chain_.reserve(n);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    stamp_ = 1;
  }
  heap_.clear();
}

bool PathSearch::Find(const GridGraph& graph, const PathRequest& request, PathResult& out) {
  out.found = false;
  out.points.clear();
  out.expanded = 0;

  std::optional<GridPoint> startNode = graph.NodeAt(request.start);
  std::optional<GridPoint> endNode = graph.NodeAt(request.end);
  if (!startNode || !endNode) return false;
  bool startSnapped = !graph.IsWalkable(*startNode);
  bool endSnapped = !graph.IsWalkable(*endNode);
  if (startSnapped) startNode = graph.NearestWalkable(request.start, request.maxSnapDistance);
  if (endSnapped) endNode = graph.NearestWalkable(request.end, request.maxSnapDistance);
  if (!startNode || !endNode) return false;

  const int width = graph.Width();
  const int depth = graph.Depth();
  const int start = graph.Index(*startNode);
  const int goal = graph.Index(*endNode);
  const GridPoint goalPoint = *endNode;
  const int limit = request.maxExpanded > 0 ? request.maxExpanded : graph.NodeCount();

  Prepare(graph.NodeCount());
  seen_[start] = stamp_;
  g_[start] = 0;
  parent_[start] = -1;
  bool reached = start == goal;
  if (!reached) Push({Key(Octile(*startNode, goalPoint), 0.0f), start});
  while (!heap_.empty()) {
    HeapEntry current = Pop();
    ++out.expanded;
    if (current.node == goal) {
      reached = true;
      break;
    }
    if (out.expanded >= limit) break;

    GridPoint p = graph.PointOf(current.node);
    bool open[4];  // right, left, up, down: walkable neighbours, also gating the diagonals
    static constexpr int kSideX[4] = {1, -1, 0, 0};
    static constexpr int kSideY[4] = {0, 0, 1, -1};
    for (int i = 0; i < 4; ++i) {
      int nx = p.x + kSideX[i], ny = p.y + kSideY[i];
      open[i] = nx >= 0 && ny >= 0 && nx < width && ny < depth && graph.IsWalkableIndex(ny * width + nx);
    }
    struct Move {
      int dx, dy;
      bool allowed;
      float cost;
    };
    const Move moves[8] = {
        {1, 0, open[0], 1.0f},
        {-1, 0, open[1], 1.0f},
        {0, 1, open[2], 1.0f},
        {0, -1, open[3], 1.0f},
        {1, 1, open[0] && open[2], kDiagonal},
        {-1, 1, open[1] && open[2], kDiagonal},
        {1, -1, open[0] && open[3], kDiagonal},
        {-1, -1, open[1] && open[3], kDiagonal},
    };
    for (const Move& m : moves) {
      if (!m.allowed) continue;
      GridPoint np{p.x + m.dx, p.y + m.dy};
      int next = np.y * width + np.x;
      // Sides were checked above; a diagonal's own node still has to be walkable.
      if ((m.dx != 0 && m.dy != 0) && !graph.IsWalkableIndex(next)) continue;
      float g = g_[current.node] + m.cost;
      if (seen_[next] != stamp_) {
        seen_[next] = stamp_;
        g_[next] = g;
        parent_[next] = current.node;
        Push({Key(g + Octile(np, goalPoint), g), next});
      } else if (heapPos_[next] >= 0 && g < g_[next]) {
        g_[next] = g;
        parent_[next] = current.node;
        int pos = heapPos_[next];
        heap_[pos].key = Key(g + Octile(np, goalPoint), g);
        SiftUp(pos);
      }
    }
  }
  if (!reached) return false;

  chain_.clear();
  for (int n = goal; n != -1; n = parent_[n]) chain_.push_back(n);
  std::reverse(chain_.begin(), chain_.end());

  const Vec2 endPoint = endSnapped ? graph.NodeCentre(goalPoint) : request.end;
  PushPoint(out.points, request.start);
  // A walkable start stands in for its node's centre; a snapped one has to reach it first.
  if (startSnapped) PushPoint(out.points, graph.NodeCentre(*startNode));
  const int last = static_cast<int>(chain_.size()) - 1;
  for (int i = 1; i < last; ++i) {
    GridPoint prev = graph.PointOf(chain_[i - 1]);
    GridPoint here = graph.PointOf(chain_[i]);
    GridPoint next = graph.PointOf(chain_[i + 1]);
    if (request.simplify && StepOf(prev, here) == StepOf(here, next)) continue;
    PushPoint(out.points, graph.NodeCentre(here));
  }
  PushPoint(out.points, endPoint);
  out.found = true;
  return true;
}

std::uint64_t PathSearch::Key(float f, float g) {
  // Non-negative floats order like their bit patterns, so one integer comparison ranks
  // by estimate and, on equal estimates, puts the deeper node first: on open water this
  // walks straight to the goal instead of widening a front of equally good nodes.
  return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32) | ~std::bit_cast<std::uint32_t>(g);
}

void PathSearch::Place(int pos, const HeapEntry& entry) {
  heap_[pos] = entry;
  heapPos_[entry.node] = pos;
}

void PathSearch::Push(HeapEntry entry) {
  heap_.push_back(entry);
  int pos = static_cast<int>(heap_.size()) - 1;
  heapPos_[entry.node] = pos;
  SiftUp(pos);
}

PathSearch::HeapEntry PathSearch::Pop() {
  assert(!heap_.empty() && "pop from an empty open list");
  HeapEntry top = heap_.front();
  HeapEntry tail = heap_.back();
  heap_.pop_back();
  heapPos_[top.node] = -1;
  if (!heap_.empty()) {
    Place(0, tail);
    SiftDown(0);
  }
  return top;
}

void PathSearch::SiftUp(int pos) {
  HeapEntry entry = heap_[pos];
  while (pos > 0) {
    int parent = (pos - 1) / 2;
    if (!(entry.key < heap_[parent].key)) break;
    Place(pos, heap_[parent]);
    pos = parent;
  }
  Place(pos, entry);
}

void PathSearch::SiftDown(int pos) {
  HeapEntry entry = heap_[pos];
  const int size = static_cast<int>(heap_.size());
  while (true) {
    int child = 2 * pos + 1;
    if (child >= size) break;
    if (child + 1 < size && heap_[child + 1].key < heap_[child].key) ++child;
    if (!(heap_[child].key < entry.key)) break;
    Place(pos, heap_[child]);
    pos = child;
  }
  Place(pos, entry);
}

}  // namespace eng
