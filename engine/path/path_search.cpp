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
  if (nodes_.size() != n) {
    nodes_.assign(n, Node{});
    heap_.reserve(n);
    quick_.reserve(n);
    chain_.reserve(n);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.stamp = 0;
    stamp_ = 1;
  }
  heap_.clear();
  quick_.clear();
}

bool PathSearch::Find(const GridGraph& graph, const PathRequest& request, PathResult& out) {
  out.found = false;
  out.gaveUp = false;
  out.points.clear();
  out.expanded = 0;

  const int clearance = std::clamp(request.clearance, 0, GridGraph::kMaxClearance);
  std::optional<GridPoint> startNode = graph.NodeAt(request.start);
  std::optional<GridPoint> endNode = graph.NodeAt(request.end);
  if (!startNode || !endNode) return false;
  bool startSnapped = !graph.IsUsable(*startNode, clearance);
  bool endSnapped = !graph.IsUsable(*endNode, clearance);
  if (startSnapped) startNode = graph.NearestUsable(request.start, request.maxSnapDistance, clearance);
  if (endSnapped) endNode = graph.NearestUsable(request.end, request.maxSnapDistance, clearance);
  if (!startNode || !endNode) return false;

  const int width = graph.Width();
  const int start = graph.Index(*startNode);
  const int goal = graph.Index(*endNode);
  const GridPoint goalPoint = *endNode;
  const int limit = request.maxExpanded > 0 ? request.maxExpanded : graph.NodeCount();
  const std::uint8_t* masks = graph.NeighbourMasks(clearance);
  const int step[8] = {1, -1, width, -width, width + 1, width - 1, 1 - width, -1 - width};
  static constexpr float kCost[8] = {1, 1, 1, 1, kDiagonal, kDiagonal, kDiagonal, kDiagonal};

  Prepare(graph.NodeCount());
  Node* nodes = nodes_.data();
  nodes[start] = {stamp_, 0.0f, -1, kClosed};
  bool reached = start == goal;
  if (!reached) Push(Entry(Octile(*startNode, goalPoint), 0.0f, start, *startNode));
  while (!heap_.empty() || !quick_.empty()) {
    const HeapEntry current = Pop();
    const int node = NodeOf(current);
    // A quick entry left behind when a cheaper way to its node turned up.
    if (static_cast<std::uint32_t>(current >> 64) != ~std::bit_cast<std::uint32_t>(nodes[node].g)) continue;
    nodes[node].heapPos = kClosed;
    ++out.expanded;
    if (node == goal) {
      reached = true;
      break;
    }
    if (out.expanded >= limit) {
      out.gaveUp = true;
      break;
    }
    const int x = static_cast<int>(static_cast<std::uint16_t>(current >> 16));
    const int y = static_cast<int>(static_cast<std::uint16_t>(current));
    const float base = nodes[node].g;
    for (unsigned moves = masks[node]; moves != 0; moves &= moves - 1) {
      const int i = std::countr_zero(moves);
      const int next = node + step[i];
      const float g = base + kCost[i];
      Node& n = nodes[next];
      if (n.stamp != stamp_) {
        n = {stamp_, g, node, kClosed};
        GridPoint np{x + kGridMoveX[i], y + kGridMoveY[i]};
        Push(Entry(g + Octile(np, goalPoint), g, next, np));
      } else if (n.heapPos != kClosed && g < n.g) {
        n.g = g;
        n.parent = node;
        GridPoint np{x + kGridMoveX[i], y + kGridMoveY[i]};
        HeapEntry entry = Entry(g + Octile(np, goalPoint), g, next, np);
        if (n.heapPos >= 0)
          SiftUp(n.heapPos, entry);
        else
          Push(entry);
      }
    }
  }
  if (!reached) return false;

  chain_.clear();
  for (int n = goal; n != -1; n = nodes_[n].parent) chain_.push_back(n);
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

PathSearch::HeapEntry PathSearch::Entry(float f, float g, int node, GridPoint at) {
  // On equal estimates the deeper node comes first: on open water this walks straight
  // to the goal instead of widening a front of equally good nodes.
  HeapEntry key = (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32) |
                  static_cast<std::uint32_t>(~std::bit_cast<std::uint32_t>(g));
  std::uint64_t place = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(node)) << 32) |
                        (static_cast<std::uint64_t>(at.x) << 16) | static_cast<std::uint64_t>(at.y);
  return key << 64 | place;
}

void PathSearch::Push(HeapEntry entry) {
  if (quick_.empty() || entry < quick_.back()) {
    quick_.push_back(entry);
    nodes_[NodeOf(entry)].heapPos = kQuick;
    return;
  }
  heap_.push_back(entry);
  SiftUp(static_cast<int>(heap_.size()) - 1, entry);
}

void PathSearch::SiftUp(int pos, HeapEntry entry) {
  HeapEntry* heap = heap_.data();
  Node* nodes = nodes_.data();
  while (pos > 0) {
    int parent = (pos - 1) >> 2;
    if (!(entry < heap[parent])) break;
    heap[pos] = heap[parent];
    nodes[NodeOf(heap[pos])].heapPos = pos;
    pos = parent;
  }
  heap[pos] = entry;
  nodes[NodeOf(entry)].heapPos = pos;
}

PathSearch::HeapEntry PathSearch::Pop() {
  if (!quick_.empty() && (heap_.empty() || quick_.back() < heap_.front())) {
    HeapEntry top = quick_.back();
    quick_.pop_back();
    return top;
  }
  assert(!heap_.empty() && "pop from an empty open list");
  HeapEntry* heap = heap_.data();
  Node* nodes = nodes_.data();
  const HeapEntry top = heap[0];
  const HeapEntry tail = heap_.back();
  heap_.pop_back();
  const int size = static_cast<int>(heap_.size());
  if (size == 0) return top;
  int pos = 0;
  while (true) {
    int first = 4 * pos + 1;
    if (first >= size) break;
    int best;
    if (first + 4 <= size) {
      // Two rounds of pairs, written so that the choices need no branches.
      int a = first + static_cast<int>(heap[first + 1] < heap[first]);
      int b = first + 2 + static_cast<int>(heap[first + 3] < heap[first + 2]);
      best = heap[b] < heap[a] ? b : a;
    } else {
      best = first;
      for (int c = first + 1; c < size; ++c) best = heap[c] < heap[best] ? c : best;
    }
    if (!(heap[best] < tail)) break;
    heap[pos] = heap[best];
    nodes[NodeOf(heap[pos])].heapPos = pos;
    pos = best;
  }
  heap[pos] = tail;
  nodes[NodeOf(tail)].heapPos = pos;
  return top;
}

}  // namespace eng
