/*
 * Checks PathSearch on small maps drawn as text and on seeded random grids. Tests build a grid and
 * a request, run Find and judge the points it returns. Unsimplified paths go through CheckedCost,
 * which verifies the moves and sums their cost for comparison with an independent Dijkstra. A
 * second reference, an A* with the same tie-breaking, has to agree node for node. One search
 * object serves many queries, so state left over from an earlier one would show up as a wrong
 * answer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <bit>
#include <cstdint>
#include <queue>
#include <set>
#include <tuple>
#include <string>
#include <vector>

#include "engine/path/path_search.h"

using namespace eng;

namespace {

constexpr float kDiag = 1.41421356f;

// A grid of 1-unit nodes whose lower-left corner is the world origin, from rows
// written top first; '#' is blocked.
GridGraph MapGrid(const std::vector<std::string>& rows) {
  // The first row sets the width, so there must be at least one row, and none may be shorter than
  // the first.
  int w = static_cast<int>(rows[0].size()), d = static_cast<int>(rows.size());
  // The grid is placed by its middle: a 12 by 8 map is centred on (6, 4) and so covers 0 to 12 and
  // 0 to 8.
  GridGraph g({static_cast<float>(w) * 0.5f, static_cast<float>(d) * 0.5f}, w, d, 1);
  // The row index is flipped because y grows upwards: with 8 rows, y = 0 reads rows[7], the last
  // one written.
  for (int y = 0; y < d; ++y)
    for (int x = 0; x < w; ++x) g.SetWalkable({x, y}, rows[d - 1 - y][x] != '#');
  return g;
}

// Fits MapGrid's layout only; the random grids sit elsewhere, so their tests ask the grid for
// NodeCentre.
Vec2 Centre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

PathRequest Request(Vec2 start, Vec2 end, bool simplify = true) {
  PathRequest r;
  r.start = start;
  r.end = end;
  r.simplify = simplify;
  return r;
}

// An unsimplified path read back as nodes: every step must be a legal move.
float CheckedCost(const GridGraph& g, const std::vector<Vec2>& points) {
  float cost = 0;
  for (std::size_t i = 1; i < points.size(); ++i) {
    // Each point must lie on the grid for NodeAt to give a node. Only b is tested for being
    // walkable, so the first point may be blocked.
    GridPoint a = *g.NodeAt(points[i - 1]), b = *g.NodeAt(points[i]);
    int dx = b.x - a.x, dy = b.y - a.y;
    EXPECT_TRUE(std::abs(dx) <= 1 && std::abs(dy) <= 1 && (dx != 0 || dy != 0)) << "jump at point " << i;
    EXPECT_TRUE(g.IsWalkable(b)) << "blocked node at point " << i;
    if (dx != 0 && dy != 0) {
      EXPECT_TRUE(g.IsWalkable({a.x + dx, a.y}) && g.IsWalkable({a.x, a.y + dy})) << "corner cut at point " << i;
      cost += kDiag;
    } else {
      cost += 1;
    }
  }
  return cost;
}

// Cheapest cost between two nodes under the same move rules, by plain Dijkstra.
float ReferenceCost(const GridGraph& g, GridPoint from, GridPoint to) {
  // INFINITY marks a node not yet reached. It is also the result when no route exists, which
  // callers detect with isinf.
  std::vector<float> dist(g.NodeCount(), INFINITY);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
  dist[g.Index(from)] = 0;
  open.push({0, g.Index(from)});
  while (!open.empty()) {
    auto [d, n] = open.top();
    open.pop();
    // Queue entries cannot be changed in place, so a cheaper route pushes the node again and the
    // older, dearer entry is skipped here.
    if (d > dist[n]) continue;
    GridPoint p = g.PointOf(n);
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        GridPoint q{p.x + dx, p.y + dy};
        if ((dx == 0 && dy == 0) || !g.IsWalkable(q)) continue;
        if (dx != 0 && dy != 0 && !(g.IsWalkable({p.x + dx, p.y}) && g.IsWalkable({p.x, p.y + dy}))) continue;
        float nd = d + (dx != 0 && dy != 0 ? kDiag : 1.0f);
        if (nd < dist[g.Index(q)]) {
          dist[g.Index(q)] = nd;
          open.push({nd, g.Index(q)});
        }
      }
  }
  return dist[g.Index(to)];
}

// A plain A* on the same rules, written for clarity: nodes come off an ordered set by
// estimate, then the larger cost so far, then the lower index, as the search's
// contract says. Returns the nodes from start to goal, empty when there is none.
std::vector<GridPoint> ReferencePath(const GridGraph& g, GridPoint from, GridPoint to, int clearance = 0) {
  auto h = [&](GridPoint p) {
    float dx = static_cast<float>(std::abs(p.x - to.x)), dy = static_cast<float>(std::abs(p.y - to.y));
    // A diagonal replaces one step along each axis and saves 2 - 1.414. For dx = 5, dy = 2 this
    // gives 7 - 2 * 0.586 = 5.83, the cost of two diagonals and three sides. On open ground the
    // estimate is exact, and rocks can only raise the real cost.
    return dx + dy + (kDiag - 2.0f) * std::min(dx, dy);
  };
  using Item = std::tuple<float, std::uint32_t, int>;  // estimate, ~cost bits, node
  // The set sorts upwards. The bits of non-negative floats order like the floats, so inverting
  // them puts the larger cost first: 2.0f becomes 0xBFFFFFFF, 1.0f becomes 0xC07FFFFF. Full ties
  // fall to the lower node index.
  auto item = [](float f, float cost, int node) { return Item{f, ~std::bit_cast<std::uint32_t>(cost), node}; };
  std::vector<float> cost(g.NodeCount(), INFINITY);
  std::vector<int> parent(g.NodeCount(), -1);
  std::vector<bool> closed(g.NodeCount(), false);
  std::set<Item> open;
  cost[g.Index(from)] = 0;
  open.insert(item(h(from), 0, g.Index(from)));
  while (!open.empty()) {
    int n = std::get<2>(*open.begin());
    open.erase(open.begin());
    closed[n] = true;
    // The search stops when the goal is taken off the set, not when it is first reached, as its
    // cost may still drop until then.
    if (n == g.Index(to)) break;
    GridPoint p = g.PointOf(n);
    for (int i = 0; i < 8; ++i) {
      int dx = kGridMoveX[i], dy = kGridMoveY[i];
      GridPoint q{p.x + dx, p.y + dy};
      if (!g.IsUsable(q, clearance)) continue;
      if (dx != 0 && dy != 0 && !(g.IsUsable({p.x + dx, p.y}, clearance) && g.IsUsable({p.x, p.y + dy}, clearance)))
        continue;
      int m = g.Index(q);
      float c = cost[n] + (dx != 0 && dy != 0 ? kDiag : 1.0f);
      // Only a strictly cheaper route counts: a later one of equal cost leaves the first parent in
      // place, which decides between tied paths.
      if (closed[m] || !(c < cost[m])) continue;
      // The old entry must go while cost[m] still holds the old value, since its key is rebuilt
      // from it. An infinite cost means the node was never put in the set.
      if (!std::isinf(cost[m])) open.erase(item(cost[m] + h(q), cost[m], m));
      cost[m] = c;
      parent[m] = n;
      open.insert(item(c + h(q), c, m));
    }
  }
  std::vector<GridPoint> path;
  if (!closed[g.Index(to)]) return path;
  // Follows the parents back from the goal to the start, whose parent stays -1; inserting at the
  // front restores the order.
  for (int n = g.Index(to); n != -1; n = parent[n]) path.insert(path.begin(), g.PointOf(n));
  return path;
}

}  // namespace

TEST(PathSearch, OpenWaterGoesStraight) {
  GridGraph g = MapGrid(std::vector<std::string>(8, std::string(12, '.')));
  PathSearch search;
  struct Case {
    Vec2 start, end;
    int nodeSteps;
  };
  const Case cases[] = {
      {{0.2f, 2.7f}, {11.9f, 2.1f}, 11},  // along a row, exact off-centre ends
      {{0.5f, 0.5f}, {7.5f, 7.5f}, 7},    // on the diagonal
      {{9.5f, 6.5f}, {2.5f, 6.5f}, 7},    // leftwards
  };
  for (const Case& c : cases) {
    PathResult simple = search.Find(g, Request(c.start, c.end));
    ASSERT_TRUE(simple.found);
    // The nodes in between are dropped even when the ends lie off the row's centre line, leaving
    // just the two exact points.
    ASSERT_EQ(simple.points.size(), 2u);
    EXPECT_EQ(simple.points.front(), c.start);
    EXPECT_EQ(simple.points.back(), c.end);
    // Ties go to the deeper node: open water costs no more than the nodes on the way.
    EXPECT_LE(simple.expanded, c.nodeSteps + 1);

    PathResult full = search.Find(g, Request(c.start, c.end, false));
    ASSERT_TRUE(full.found);
    EXPECT_EQ(static_cast<int>(full.points.size()), c.nodeSteps + 1);
    EXPECT_EQ(full.points.front(), c.start);
    EXPECT_EQ(full.points.back(), c.end);
    CheckedCost(g, full.points);
  }
}

TEST(PathSearch, KnightMoveKeepsOneTurn) {
  GridGraph g = MapGrid(std::vector<std::string>(6, std::string(6, '.')));
  PathSearch search;
  PathResult r = search.Find(g, Request(Centre(0, 0), Centre(5, 2)));
  ASSERT_TRUE(r.found);
  // Two diagonals and three sides in some order: one turn between two straight runs.
  ASSERT_EQ(r.points.size(), 3u);
  PathResult full = search.Find(g, Request(Centre(0, 0), Centre(5, 2), false));
  EXPECT_NEAR(CheckedCost(g, full.points), 3 + 2 * kDiag, 1e-4f);
}

TEST(PathSearch, PassesThroughTheGapInAWall) {
  GridGraph g = MapGrid({
      "......#.....",
      "......#.....",
      "............",
      "......#.....",
      "......#.....",
      "......#.....",
      "......#.....",
      "......#.....",
  });
  PathSearch search;
  Vec2 start = Centre(1, 1), end = Centre(10, 1);
  PathResult full = search.Find(g, Request(start, end, false));
  ASSERT_TRUE(full.found);
  EXPECT_NEAR(CheckedCost(g, full.points), ReferenceCost(g, {1, 1}, {10, 1}), 1e-4f);
  bool throughGap = false;
  // The open row is the third of 8 from the top, which is y = 8 - 1 - 2 = 5.
  for (Vec2 p : full.points) throughGap |= *g.NodeAt(p) == GridPoint{6, 5};
  EXPECT_TRUE(throughGap);

  // The simplified path keeps the turns only: each of its segments stays in open water.
  PathResult simple = search.Find(g, Request(start, end));
  ASSERT_TRUE(simple.found);
  EXPECT_LT(simple.points.size(), full.points.size());
  // Start and end share row 1 with the wall between them, so at least one turn is needed besides
  // the two ends.
  EXPECT_GE(simple.points.size(), 3u);
  for (std::size_t i = 1; i < simple.points.size(); ++i) {
    // The longest line in a 12 by 8 map is about 14.4 units, so 200 steps keep the samples within
    // 0.08 of each other, far finer than a node.
    for (int k = 0; k <= 200; ++k) {
      Vec2 p = simple.points[i - 1] + (simple.points[i] - simple.points[i - 1]) * (static_cast<float>(k) / 200);
      ASSERT_TRUE(g.IsWalkable(*g.NodeAt(p))) << "segment " << i << " crosses a wall at " << p.x << "," << p.y;
    }
  }
}

TEST(PathSearch, DiagonalsNeverCutCorners) {
  PathSearch search;
  // Both sides of the diagonal blocked: the only way through is refused.
  GridGraph pinched = MapGrid({
      "#.",
      ".#",
  });
  PathResult none = search.Find(pinched, Request(Centre(0, 0), Centre(1, 1)));
  EXPECT_FALSE(none.found);
  EXPECT_TRUE(none.points.empty());

  // One side blocked: the path goes round by the open side.
  GridGraph corner = MapGrid({
      "...",
      ".#.",
      "...",
  });
  PathResult r = search.Find(corner, Request(Centre(0, 1), Centre(1, 2), false));
  ASSERT_TRUE(r.found);
  ASSERT_EQ(r.points.size(), 3u);
  // The direct diagonal has (1, 1) blocked on one side, so two side moves through (0, 2) replace
  // it.
  EXPECT_EQ(r.points[1], Centre(0, 2));
}

TEST(PathSearch, NoPathGivesNothing) {
  GridGraph g = MapGrid({
      "..........",
      "......###.",
      "......#.#.",
      "......###.",
      "..........",
  });
  PathSearch search;
  struct Case {
    const char* what;
    Vec2 start, end;
    // Nodes expanded; 0 means the request is refused before any node is tried.
    int expanded;
  };
  // Eight rocks and the node they enclose leave 50 - 9 = 41 nodes to try. The map covers 0 to 10
  // by 0 to 5, so {5, 5.01} is just past the top edge.
  const Case cases[] = {
      {"walled-off end", Centre(0, 0), Centre(7, 2), 50 - 9},  // every open node is tried once
      {"start outside", {-0.5f, 1}, Centre(3, 3), 0},
      {"end outside", Centre(3, 3), {5, 5.01f}, 0},
      {"far outside", {1e9f, -1e9f}, Centre(3, 3), 0},
  };
  for (const Case& c : cases) {
    PathResult r;
    r.points = {Vec2{1, 1}};  // left over from an earlier search
    EXPECT_FALSE(search.Find(g, Request(c.start, c.end), r)) << c.what;
    EXPECT_FALSE(r.found) << c.what;
    EXPECT_TRUE(r.points.empty()) << c.what;
    EXPECT_EQ(r.expanded, c.expanded) << c.what;
  }
}

TEST(PathSearch, ExpansionLimitGivesUp) {
  GridGraph g = MapGrid({
      ".....#....",
      ".....#....",
      ".....#....",
      ".....#....",
      "..........",
  });
  PathSearch search;
  PathRequest r = Request(Centre(0, 4), Centre(9, 4));
  PathResult all = search.Find(g, r);
  ASSERT_TRUE(all.found);
  // The same query on the same grid expands the same number of nodes, so the free run gives the
  // exact threshold: one less must fail, the full number must succeed.
  r.maxExpanded = all.expanded - 1;
  PathResult cut = search.Find(g, r);
  EXPECT_FALSE(cut.found);
  EXPECT_TRUE(cut.points.empty());
  EXPECT_EQ(cut.expanded, all.expanded - 1);
  r.maxExpanded = all.expanded;
  EXPECT_TRUE(search.Find(g, r).found);
}

TEST(PathSearch, BlockedStartAndEndSnapToNearestWater) {
  GridGraph g = MapGrid({
      "..........",
      "..###.....",
      "..###..###",
      "..###..###",
      "..........",
  });
  PathSearch search;
  Vec2 inRock{2.2f, 2.5f};  // node (2, 2): nearest open water is (1, 2)
  Vec2 inWall{9.8f, 2.2f};  // node (9, 2): (9, 3) is 1.3 away, (9, 0) 1.7

  PathResult fromRock = search.Find(g, Request(inRock, Centre(6, 2)));
  ASSERT_TRUE(fromRock.found);
  // A snapped start keeps the caller's exact point and adds the centre of the open node after it.
  // A snapped end is replaced by the centre of its open node.
  EXPECT_EQ(fromRock.points[0], inRock);
  EXPECT_EQ(fromRock.points[1], Centre(1, 2));
  EXPECT_EQ(fromRock.points.back(), Centre(6, 2));

  PathResult intoWall = search.Find(g, Request(Centre(6, 2), inWall));
  ASSERT_TRUE(intoWall.found);
  EXPECT_EQ(intoWall.points.front(), Centre(6, 2));
  EXPECT_EQ(intoWall.points.back(), Centre(9, 3));

  PathResult both = search.Find(g, Request(inRock, inWall, false));
  ASSERT_TRUE(both.found);
  EXPECT_EQ(both.points.front(), inRock);
  // The step out of the rock is dropped because it would add 1 to a cost that the reference counts
  // from (1, 2).
  both.points.erase(both.points.begin());
  EXPECT_NEAR(CheckedCost(g, both.points), ReferenceCost(g, {1, 2}, {9, 3}), 1e-4f);

  PathRequest near = Request(inRock, Centre(6, 2));
  // The centre of (1, 2) is 0.7 from inRock, beyond this limit.
  near.maxSnapDistance = 0.5f;
  EXPECT_FALSE(search.Find(g, near).found);
}

TEST(PathSearch, SameNodeAndSamePoint) {
  GridGraph g = MapGrid({"...", "...", "..."});
  PathSearch search;
  PathResult r = search.Find(g, Request({1.2f, 1.3f}, {1.8f, 1.1f}));
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (std::vector<Vec2>{{1.2f, 1.3f}, {1.8f, 1.1f}}));
  EXPECT_EQ(r.expanded, 0);

  r = search.Find(g, Request({1.2f, 1.3f}, {1.2f, 1.3f}));
  ASSERT_TRUE(r.found);
  EXPECT_EQ(r.points, (std::vector<Vec2>{{1.2f, 1.3f}}));
}

TEST(PathSearch, ShortestOnRandomRockFields) {
  // One search object across grids of different sizes and many queries: stale state
  // from an earlier search or grid must never leak into the next.
  PathSearch search;
  std::uint32_t seed = 7;
  auto rnd = [&seed](int n) {
    // Unsigned arithmetic wraps, so overflow is well defined here. The low bits of such a
    // generator repeat quickly, hence the shift; the result runs from 0 to n - 1. The fixed seed
    // gives the same fields on every run.
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  int found = 0, missing = 0;
  for (int round = 0; round < 12; ++round) {
    int w = 10 + rnd(30), d = 6 + rnd(20);
    GridGraph g({0, 0}, w, d, 0.5f);
    for (int i = 0; i < g.NodeCount(); ++i) g.SetWalkable(g.PointOf(i), rnd(100) >= 28);
    for (int q = 0; q < 15; ++q) {
      GridPoint a{rnd(w), rnd(d)}, b{rnd(w), rnd(d)};
      // Open ends keep Find from snapping, so both searches run between the same two nodes. The
      // nodes stay open for the rest of the round.
      g.SetWalkable(a, true);
      g.SetWalkable(b, true);
      PathResult r = search.Find(g, Request(g.NodeCentre(a), g.NodeCentre(b), false));
      float best = ReferenceCost(g, a, b);
      if (std::isinf(best)) {
        EXPECT_FALSE(r.found);
        ++missing;
        continue;
      }
      ASSERT_TRUE(r.found);
      ++found;
      EXPECT_NEAR(CheckedCost(g, r.points), best, 1e-3f) << "round " << round << " query " << q;

      PathResult simple = search.Find(g, Request(g.NodeCentre(a), g.NodeCentre(b)));
      ASSERT_TRUE(simple.found);
      EXPECT_EQ(simple.points.front(), r.points.front());
      EXPECT_EQ(simple.points.back(), r.points.back());
      EXPECT_LE(simple.points.size(), r.points.size());
    }
  }
  // The fields must exercise both outcomes.
  EXPECT_GT(found, 50);
  EXPECT_GT(missing, 5);
}

TEST(PathSearch, TheSamePathsAsAPlainSearchOnRandomGrids) {
  PathSearch search;
  std::uint32_t seed = 11;
  auto rnd = [&seed](int n) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
  };
  int compared = 0;
  for (int round = 0; round < 16; ++round) {
    int w = 8 + rnd(50), d = 6 + rnd(30), rock = 5 + rnd(30);
    // Rounds 3, 7, 11 and 15 search with clearance 1, the other twelve with 0.
    int clearance = round % 4 == 3 ? 1 : 0;
    GridGraph g({0, 0}, w, d, 1);
    for (int i = 0; i < g.NodeCount(); ++i) g.SetWalkable(g.PointOf(i), rnd(100) >= rock);
    for (int q = 0; q < 20; ++q) {
      GridPoint a{rnd(w), rnd(d)}, b{rnd(w), rnd(d)};
      // The reference does not snap, so a query with an unusable end is left out.
      if (!g.IsUsable(a, clearance) || !g.IsUsable(b, clearance)) continue;
      PathRequest request = Request(g.NodeCentre(a), g.NodeCentre(b), false);
      request.clearance = clearance;
      PathResult r = search.Find(g, request);
      std::vector<GridPoint> expected = ReferencePath(g, a, b, clearance);
      ASSERT_EQ(r.found, !expected.empty()) << "round " << round << " query " << q;
      std::vector<GridPoint> got;
      for (Vec2 p : r.points) got.push_back(*g.NodeAt(p));
      // Stricter than equal cost: ties between equally cheap routes must be settled the same way
      // too.
      EXPECT_EQ(got, expected) << "round " << round << " query " << q;
      ++compared;
    }
  }
  EXPECT_GT(compared, 150);
}

TEST(PathSearch, AWideBodyKeepsItsRoomFromTheWalls) {
  GridGraph g = MapGrid({
      "..............",
      "..............",
      "......#.......",
      "......#.......",
      "......#.......",
      "..............",
      "......#.......",
      "......#.......",
  });
  PathSearch search;
  PathRequest narrow = Request(Centre(2, 3), Centre(11, 3), false);
  PathResult slim = search.Find(g, narrow);
  ASSERT_TRUE(slim.found);
  bool gap = false;
  for (Vec2 p : slim.points) gap |= *g.NodeAt(p) == GridPoint{6, 2};
  EXPECT_TRUE(gap) << "a slim body takes the one-node gap";

  // With clearance 1 the gap node (6, 2) is too close to the rocks above and below it, and (6, 6)
  // touches the top of the wall. Only (6, 7) is left for crossing column 6, so the grid's edge
  // must not count as rock.
  narrow.clearance = 1;
  PathResult wide = search.Find(g, narrow);
  ASSERT_TRUE(wide.found);
  for (Vec2 p : wide.points) {
    GridPoint n = *g.NodeAt(p);
    EXPECT_GE(g.Clearance(n), 1) << "node " << n.x << "," << n.y << " is next to rock";
  }
  EXPECT_GT(wide.points.size(), slim.points.size()) << "round the top of the wall";
}
