#include "engine/path/path_search.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdlib>

namespace eng {

namespace {

constexpr float kDiagonal = 1.41421356f;

// The octile distance across DX columns and DY rows.
float Octile(int dx, int dy) {
  // Converted first, the magnitude is the same float and cheaper to take.
  float x = std::fabs(static_cast<float>(dx));
  float y = std::fabs(static_cast<float>(dy));
  return x + y + (kDiagonal - 2.0f) * std::min(x, y);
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

void PathSearch::Prepare(const GridGraph& graph) {
  auto n = static_cast<std::size_t>(graph.NodeCount());
  if (nodes_.size() != n) {
    nodes_.assign(n, Node{});
    moves_.assign(n, 0);
    chain_.reserve(n);
    stamp_ = 0;
  }
  if (++stamp_ == 0) {
    for (Node& node : nodes_) node.reach = ~std::uint64_t{0};
    stamp_ = 1;
  }
  // The finest slices whose ring still spans every open estimate: a step moves the
  // estimate by at most 2 sqrt 2, give or take a few units in the last place of the
  // largest estimate the grid allows (a path through every node, plus the estimate).
  const float largest =
      static_cast<float>(graph.NodeCount()) * kDiagonal + static_cast<float>(graph.Width() + graph.Depth());
  const float slack = 3.0f + 4.0f * (std::nextafter(largest, largest * 2) - largest);
  scale_ = kFinestScale;
  while (scale_ > 1 && static_cast<float>(kBuckets) / scale_ < slack) scale_ *= 0.5f;
  if (tableWidth_ != graph.Width()) {
    tableWidth_ = graph.Width();
    const int w = tableWidth_;
    const int step[8] = {1, -1, w, -w, w + 1, w - 1, 1 - w, -1 - w};
    moveTable_.resize(256 * 8);
    for (int mask = 0; mask < 256; ++mask)
      for (int i = 0; i < 8; ++i)
        moveTable_[mask * 8 + i] = mask >> i & 1 ? step[i] * static_cast<std::ptrdiff_t>(sizeof(Node)) : 0;
  }
  buckets_.resize(kBuckets);
  if (inRing_ != 0)
    for (std::vector<Entry>& bucket : buckets_) bucket.clear();
  inRing_ = 0;
  lowest_.clear();
}

inline void PathSearch::Push(Entry entry, float f) {
  const int bucket = BucketOf(f);
  if (bucket > lowestBucket_) [[likely]] {
    // Debug-only: this is the search's innermost push.
    assert(bucket - lowestBucket_ < kBuckets && "an estimate beyond the ring of buckets");
    buckets_[bucket & (kBuckets - 1)].push_back(entry);
    ++inRing_;
  } else if (lowest_.empty() || entry < lowest_.back()) {
    // Mostly a step that keeps the estimate: the deepest entry yet.
    lowest_.push_back(entry);
  } else [[unlikely]] {
    InsertLowest(entry);
  }
}

void PathSearch::InsertLowest(Entry entry) {
  lowest_.insert(std::upper_bound(lowest_.begin(), lowest_.end(), entry, std::greater<>()), entry);
}

void PathSearch::Advance() {
  std::vector<Entry>& bucket = buckets_[++lowestBucket_ & (kBuckets - 1)];
  inRing_ -= static_cast<int>(bucket.size());
  // Most entries of a bucket that was not yet the lowest were left behind by a cheaper
  // way to their node: drop those first.
  const Node* nodes = nodes_.data();
  const std::uint64_t mark = Mark();
  Entry* entries = bucket.data();
  int count = 0;
  for (Entry entry : bucket) {
    entries[count] = entry;
    count += nodes[NodeOf(entry)].reach == (mark | CostBitsOf(entry));
  }
  bucket.resize(static_cast<std::size_t>(count));
  // Entries come in mostly in rising order: turned round, they need little sorting.
  std::reverse(entries, entries + count);
  for (int i = 1; i < count; ++i) {
    const Entry entry = entries[i];
    int j = i;
    for (; j > 0 && entries[j - 1] < entry; --j) entries[j] = entries[j - 1];
    entries[j] = entry;
  }
  lowest_.swap(bucket);
}

inline bool PathSearch::Pop(Entry& out) {
  while (lowest_.empty()) {
    if (inRing_ == 0) return false;
    Advance();
  }
  out = lowest_.back();
  lowest_.pop_back();
  return true;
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
  static constexpr float kCost[8] = {1, 1, 1, 1, kDiagonal, kDiagonal, kDiagonal, kDiagonal};
  // What a move adds to the low half of an entry whose move bits are clear: the step of
  // the index, the move itself and the steps of the coordinates.
  const int step[8] = {1, -1, width, -width, width + 1, width - 1, 1 - width, -1 - width};
  std::int64_t placeStep[8];
  for (int i = 0; i < 8; ++i)
    placeStep[i] = step[i] * (std::int64_t{1} << kNodeShift) + (std::int64_t{i} << 32) + kGridMoveX[i] * 65536 + kGridMoveY[i];

  Prepare(graph);
  Node* nodes = nodes_.data();
  const std::ptrdiff_t* moveTable = moveTable_.data();
  const std::uint64_t mark = Mark();
  std::uint8_t* moves = moves_.data();
  // The start holds a cost of 0, so nothing reopens it.
  nodes[start].reach = mark;
  bool reached = start == goal;
  if (!reached) {
    const float f = Octile(startNode->x - goalPoint.x, startNode->y - goalPoint.y);
    lowestBucket_ = BucketOf(f);
    Push(MakeEntry(f, 0, Place(start, *startNode)), f);
  }
  Entry current;
  int expanded = 0;
  while (!reached && Pop(current)) {
    const int node = NodeOf(current);
    const std::uint32_t costBits = CostBitsOf(current);
    Node* const here = nodes + node;
    // Left behind when a cheaper way to its node turned up.
    if (here->reach != (mark | costBits)) continue;
    here->reach = mark;
    moves[node] = MoveOf(current);
    ++expanded;
    if (node == goal) {
      reached = true;
      break;
    }
    if (expanded >= limit) {
      out.gaveUp = true;
      break;
    }
    const float base = std::bit_cast<float>(costBits);
    const auto place = static_cast<std::uint64_t>(current) & ~(std::uint64_t{7} << 32);
    const int dx = static_cast<int>(static_cast<std::uint16_t>(place >> 16)) - goalPoint.x;
    const int dy = static_cast<int>(static_cast<std::uint16_t>(place)) - goalPoint.y;
    // A move the mask forbids stays on the node itself, which is closed: eight steps
    // with no branch on the mask.
    const std::ptrdiff_t* offsets = moveTable + masks[node] * 8;
#pragma GCC unroll 8
    for (int i = 0; i < 8; ++i) {
      Node& n = *reinterpret_cast<Node*>(reinterpret_cast<char*>(here) + offsets[i]);
      const float g = base + kCost[i];
      const std::uint64_t word = mark | std::bit_cast<std::uint32_t>(g);
      if (word < n.reach) {
        n.reach = word;
        const float f = g + Octile(dx + kGridMoveX[i], dy + kGridMoveY[i]);
        Push(MakeEntry(f, std::bit_cast<std::uint32_t>(g), place + static_cast<std::uint64_t>(placeStep[i])), f);
      }
    }
  }
  out.expanded = expanded;
  if (!reached) return false;

  chain_.clear();
  for (int n = goal; n != start; n -= step[moves[n]]) chain_.push_back(n);
  chain_.push_back(start);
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

PathSearch::Entry PathSearch::MakeEntry(float f, std::uint32_t costBits, std::uint64_t place) {
  // On equal estimates the deeper node comes first: on open water this walks straight
  // to the goal instead of widening a front of equally good nodes.
  const std::uint64_t key = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(f)) << 32 | ~costBits;
  return static_cast<Entry>(key) << 64 | place;
}

std::uint64_t PathSearch::Place(int node, GridPoint at) {
  return static_cast<std::uint64_t>(static_cast<std::uint32_t>(node)) << kNodeShift |
         static_cast<std::uint64_t>(at.x) << 16 | static_cast<std::uint64_t>(at.y);
}

}  // namespace eng
