#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <queue>
#include <vector>

#include "engine/path/grid_graph.h"
#include "engine/path/path_search.h"

using namespace eng;

namespace {

// The sea around the submarine: 200 x 100 nodes of 1 unit, about a fifth of them
// rock, laid down as seeded slabs and boulders rather than single-node noise.
struct Sea {
  GridGraph grid{{0, -50}, 200, 100, 1.0f};
  std::vector<std::pair<Vec2, Vec2>> trips;  // start and end, both in open water

  Sea() {
    std::uint32_t seed = 20240601;
    auto rnd = [&seed](int n) {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    int blocked = 0;
    while (blocked < grid.NodeCount() / 5) {
      bool slab = rnd(3) == 0;
      int w = slab ? 1 + rnd(3) : 2 + rnd(6), h = slab ? 6 + rnd(20) : 2 + rnd(6);
      if (slab && rnd(2) == 0) std::swap(w, h);
      int x0 = rnd(grid.Width()), y0 = rnd(grid.Depth());
      for (int y = y0; y < y0 + h && y < grid.Depth(); ++y)
        for (int x = x0; x < x0 + w && x < grid.Width(); ++x)
          if (grid.IsWalkable({x, y})) {
            grid.SetWalkable({x, y}, false);
            ++blocked;
          }
    }
    while (trips.size() < 256) {
      GridPoint a{rnd(grid.Width()), rnd(grid.Depth())}, b{rnd(grid.Width()), rnd(grid.Depth())};
      if (grid.IsWalkable(a) && grid.IsWalkable(b)) trips.emplace_back(grid.NodeCentre(a), grid.NodeCentre(b));
    }
  }
};

const Sea& TheSea() {
  static const Sea sea;
  return sea;
}

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point began) {
  return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}


// The textbook A* on the same grid and move rules, as a baseline: a binary heap of
// (estimate, node) pairs with stale entries skipped, costs and parents in arrays, and
// walkability asked of the grid for every neighbour. Returns the nodes expanded.
int TextbookAStar(const GridGraph& g, GridPoint from, GridPoint to) {
  constexpr float kDiag = 1.41421356f;
  auto h = [&](int x, int y) {
    float dx = static_cast<float>(std::abs(x - to.x)), dy = static_cast<float>(std::abs(y - to.y));
    return dx + dy + (kDiag - 2.0f) * std::min(dx, dy);
  };
  const int n = g.NodeCount();
  std::vector<float> cost(n, INFINITY);
  std::vector<int> parent(n, -1);
  std::vector<char> closed(n, 0);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  int start = g.Index(from), goal = g.Index(to), expanded = 0;
  cost[start] = 0;
  open.push({h(from.x, from.y), start});
  while (!open.empty()) {
    int node = open.top().second;
    open.pop();
    if (closed[node]) continue;
    closed[node] = 1;
    ++expanded;
    if (node == goal) break;
    GridPoint p = g.PointOf(node);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        GridPoint q{p.x + dx, p.y + dy};
        if (!g.IsWalkable(q)) continue;
        if (dx != 0 && dy != 0 && !(g.IsWalkable({p.x + dx, p.y}) && g.IsWalkable({p.x, p.y + dy}))) continue;
        int m = g.Index(q);
        float c = cost[node] + (dx != 0 && dy != 0 ? kDiag : 1.0f);
        if (closed[m] || !(c < cost[m])) continue;
        cost[m] = c;
        parent[m] = node;
        open.push({c + h(q.x, q.y), m});
      }
  }
  return expanded;
}

// MS: how long the loop took; BASELINE: the textbook search's rate, when measured.
void Report(benchmark::State& state, double ms, std::int64_t expanded, std::int64_t found, double baseline = 0) {
  double rate = ms > 0 ? static_cast<double>(expanded) / ms : 0.0;
  state.counters["nodes_per_ms"] = rate;
  if (baseline > 0) {
    state.counters["textbook_nodes_per_ms"] = baseline;
    state.counters["x_textbook"] = rate / baseline;
  }
  state.counters["expanded_per_path"] = benchmark::Counter(static_cast<double>(expanded), benchmark::Counter::kAvgIterations);
  state.counters["found"] = benchmark::Counter(static_cast<double>(found), benchmark::Counter::kAvgIterations);
}

// One search per iteration between seeded pairs of open nodes anywhere in the sea.
// Each iteration also runs the textbook search on the same trip, outside the timing,
// so that both rates are measured under the same load.
void BM_AStarRandomTrips(benchmark::State& state) {
  const Sea& sea = TheSea();
  PathSearch search;
  PathResult result;
  PathRequest request;
  std::size_t i = 0;
  std::int64_t expanded = 0, found = 0, textbookExpanded = 0;
  double ms = 0, textbookMs = 0;
  for (auto _ : state) {
    const auto& [a, b] = sea.trips[i];
    i = (i + 1) % sea.trips.size();
    request.start = a;
    request.end = b;
    Clock::time_point began = Clock::now();
    search.Find(sea.grid, request, result);
    ms += MsSince(began);
    benchmark::DoNotOptimize(result.points.data());
    expanded += result.expanded;
    found += result.found ? 1 : 0;
    state.PauseTiming();
    began = Clock::now();
    textbookExpanded += TextbookAStar(sea.grid, *sea.grid.NodeAt(a), *sea.grid.NodeAt(b));
    textbookMs += MsSince(began);
    state.ResumeTiming();
  }
  Report(state, ms, expanded, found, textbookMs > 0 ? static_cast<double>(textbookExpanded) / textbookMs : 0.0);
}
BENCHMARK(BM_AStarRandomTrips)->Unit(benchmark::kMicrosecond);

// A fish a few dozen nodes from the submarine: the common case in a dive.
void BM_AStarShortChase(benchmark::State& state) {
  const Sea& sea = TheSea();
  PathSearch search;
  PathResult result;
  PathRequest request;
  std::vector<std::pair<Vec2, Vec2>> chases;
  for (const auto& [a, b] : sea.trips) {
    Vec2 near = a + (b - a).Normalized() * 25.0f;
    if (sea.grid.IsWalkable(*sea.grid.NodeAt(near))) chases.emplace_back(a, near);
  }
  std::size_t i = 0;
  std::int64_t expanded = 0, found = 0;
  Clock::time_point began = Clock::now();
  for (auto _ : state) {
    request.start = chases[i].first;
    request.end = chases[i].second;
    i = (i + 1) % chases.size();
    search.Find(sea.grid, request, result);
    benchmark::DoNotOptimize(result.points.data());
    expanded += result.expanded;
    found += result.found ? 1 : 0;
  }
  Report(state, MsSince(began), expanded, found);
}
BENCHMARK(BM_AStarShortChase)->Unit(benchmark::kMicrosecond);

// The worst case: the end is sealed off, so every reachable node is tried.
void BM_AStarSealedEnd(benchmark::State& state) {
  Sea sea;
  GridPoint sealed{100, 50};
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx) sea.grid.SetWalkable({sealed.x + dx, sealed.y + dy}, dx == 0 && dy == 0);
  PathSearch search;
  PathResult result;
  PathRequest request;
  request.end = sea.grid.NodeCentre(sealed);
  std::size_t i = 0;
  std::int64_t expanded = 0;
  Clock::time_point began = Clock::now();
  for (auto _ : state) {
    request.start = sea.trips[i].first;
    i = (i + 1) % sea.trips.size();
    search.Find(sea.grid, request, result);
    expanded += result.expanded;
  }
  Report(state, MsSince(began), expanded, 0);
}
BENCHMARK(BM_AStarSealedEnd)->Unit(benchmark::kMicrosecond);

}  // namespace
