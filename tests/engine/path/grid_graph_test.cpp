#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/path/grid_graph.h"

using namespace eng;

namespace {

struct Box {
  Vec2 lo, hi;
};

// Rocks as world boxes; a node is blocked when its square overlaps one, as a physics
// overlap test would answer. Counts its calls.
struct Rocks {
  std::vector<Box> boxes;
  int calls = 0;

  GridBlockedTest Test() {
    return [this](Vec2 c, float size) {
      ++calls;
      float h = size * 0.5f;
      for (const Box& b : boxes)
        if (c.x + h > b.lo.x && c.x - h < b.hi.x && c.y + h > b.lo.y && c.y - h < b.hi.y) return true;
      return false;
    };
  }
};

void ExpectSameNodes(const GridGraph& a, const GridGraph& b) {
  ASSERT_EQ(a.Width(), b.Width());
  ASSERT_EQ(a.Depth(), b.Depth());
  for (int y = 0; y < a.Depth(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      ASSERT_EQ(a.IsWalkable({x, y}), b.IsWalkable({x, y})) << "node " << x << "," << y;
      ASSERT_NEAR(a.NodeCentre({x, y}).x, b.NodeCentre({x, y}).x, 1e-4f);
      ASSERT_NEAR(a.NodeCentre({x, y}).y, b.NodeCentre({x, y}).y, 1e-4f);
    }
}

}  // namespace

TEST(GridGraph, WorldPointsAndNodesConvert) {
  GridGraph g({10, -5}, 8, 4, 0.5f);
  EXPECT_EQ(g.Min(), Vec2(8, -6));
  EXPECT_EQ(g.Max(), Vec2(12, -4));
  EXPECT_EQ(g.NodeCentre({0, 0}), Vec2(8.25f, -5.75f));
  EXPECT_EQ(g.NodeCentre({7, 3}), Vec2(11.75f, -4.25f));
  for (int y = 0; y < g.Depth(); ++y)
    for (int x = 0; x < g.Width(); ++x) {
      GridPoint n{x, y};
      EXPECT_EQ(g.NodeAt(g.NodeCentre(n)), n);
      EXPECT_EQ(g.PointOf(g.Index(n)), n);
    }

  // Squares are closed at the lower-left edge and open at the upper-right one.
  EXPECT_EQ(g.NodeAt({8, -6}), (GridPoint{0, 0}));
  EXPECT_EQ(g.NodeAt({8.5f, -5.5f}), (GridPoint{1, 1}));
  EXPECT_FALSE(g.NodeAt({12, -5}));
  EXPECT_FALSE(g.NodeAt({10, -4}));
  EXPECT_FALSE(g.NodeAt({7.99f, -5}));
  EXPECT_FALSE(g.NodeAt({1e30f, -1e30f}));

  EXPECT_EQ(g.ClampedNodeAt({-100, 100}), (GridPoint{0, 3}));
  EXPECT_EQ(g.ClampedNodeAt({1e30f, -1e30f}), (GridPoint{7, 0}));
  EXPECT_EQ(g.ClampedNodeAt({9.1f, -5.1f}), (GridPoint{2, 1}));
  EXPECT_FALSE(g.IsWalkable({-1, 0}));
  EXPECT_FALSE(g.IsWalkable({8, 0}));
}

TEST(GridGraph, ScanBlocksNodesOverlappingRocks) {
  Rocks rocks;
  rocks.boxes = {{{2.2f, 0}, {2.8f, 3}}};  // a thin rock inside column 2
  GridGraph g({5, 2.5f}, 10, 5, 1);
  g.Scan(rocks.Test());
  EXPECT_EQ(rocks.calls, 50);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(g.IsWalkable({x, y}), !(x == 2 && y < 3)) << x << "," << y;
}

TEST(GridGraph, RescanRegionTouchesOnlyNodesInTheBox) {
  Rocks rocks;
  GridGraph g({5, 5}, 10, 10, 1);
  g.Scan(rocks.Test());
  std::uint32_t revision = g.Revision();

  // The world changes in two places; only the rescanned one is picked up.
  rocks.boxes = {{{3.2f, 3.2f}, {3.8f, 3.8f}}, {{8.2f, 8.2f}, {8.8f, 8.8f}}};
  rocks.calls = 0;
  EXPECT_EQ(g.RescanRegion({4.5f, 4.5f}, {2.5f, 2.5f}), 9);  // nodes 2..4 both ways, corners in any order
  EXPECT_EQ(rocks.calls, 9);
  EXPECT_GT(g.Revision(), revision);
  EXPECT_FALSE(g.IsWalkable({3, 3}));
  EXPECT_TRUE(g.IsWalkable({8, 8}));

  // A box hanging over the edge is clipped to the grid; one wholly outside scans nothing.
  EXPECT_EQ(g.RescanRegion({8.5f, 8.5f}, {20, 20}), 4);
  EXPECT_FALSE(g.IsWalkable({8, 8}));
  EXPECT_EQ(g.RescanRegion({20, 20}, {30, 30}), 0);
}

TEST(GridGraph, RecenterKeepsWallsInWorldCoordinates) {
  Rocks rocks;
  std::uint32_t seed = 12345;
  auto next = [&seed](float span) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * span;
  };
  for (int i = 0; i < 300; ++i) {
    float x = next(60) - 15, y = next(35) - 15;
    rocks.boxes.push_back({{x, y}, {x + 1.7f, y + 0.9f}});
  }
  const int w = 20, d = 12;
  const float size = 0.75f;
  GridGraph moving({0.1f, -0.2f}, w, d, size);
  moving.Scan(rocks.Test());

  struct Move {
    Vec2 target;
    int scanned;  // nodes new to the grid
  };
  // Targets measured from the first centre (0.1, -0.2) in nodes of 0.75.
  const Move moves[] = {
      {{0.1f + 3 * size, -0.2f - 2 * size}, w * d - (w - 3) * (d - 2)},
      {{0.1f + 3.3f * size, -0.2f - 2.4f * size}, 0},                 // less than half a node: stays
      {{0.1f + 3.6f * size, -0.2f - 2.4f * size}, d},                 // rounds to one column more
      {{0.1f - 1 * size, -0.2f - 2 * size}, w * d - (w - 5) * d},     // back five columns
      {{0.1f - 1 * size, -0.2f + 9 * size}, w * d - w * (d - 11)},    // up eleven rows
      {{0.1f + 40 * size, -0.2f + 9 * size}, w * d},                  // farther than the grid is wide
  };
  for (const Move& m : moves) {
    rocks.calls = 0;
    int scanned = moving.Recenter(m.target);
    EXPECT_EQ(scanned, m.scanned);
    EXPECT_EQ(rocks.calls, scanned);
    EXPECT_LE((moving.Centre() - m.target).Length(), size * 0.75f);

    GridGraph fresh(moving.Centre(), w, d, size);
    fresh.Scan(rocks.Test());
    ExpectSameNodes(moving, fresh);
    int open = 0;
    for (int i = 0; i < fresh.NodeCount(); ++i) open += fresh.IsWalkableIndex(i) ? 1 : 0;
    EXPECT_GT(open, 0);
    EXPECT_LT(open, fresh.NodeCount());
  }
}

TEST(GridGraph, RecenterNeverDriftsOffTheLattice) {
  GridGraph g({0.3f, 0.7f}, 16, 16, 0.37f);
  for (int i = 0; i < 2000; ++i) g.Recenter({0.3f + 0.29f * static_cast<float>(i), 0.7f - 0.13f * static_cast<float>(i)});
  Vec2 nodes = (g.Centre() - Vec2{0.3f, 0.7f}) / 0.37f;
  EXPECT_NEAR(nodes.x, std::round(nodes.x), 1e-3f);
  EXPECT_NEAR(nodes.y, std::round(nodes.y), 1e-3f);
}

TEST(GridGraph, RecenterWithoutATestBringsInOpenWater) {
  GridGraph g({0, 0}, 4, 4, 1);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) g.SetWalkable({x, y}, false);
  EXPECT_EQ(g.Recenter({2, 0}), 8);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(g.IsWalkable({x, y}), x >= 2) << x << "," << y;
}

TEST(GridGraph, NearestWalkableNode) {
  // Rows from the top: y = 4 first. '#' is blocked.
  const char* rows[] = {
      ".....",
      ".###.",
      ".###.",
      ".###.",
      "....#",
  };
  GridGraph g({2.5f, 2.5f}, 5, 5, 1);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) g.SetWalkable({x, y}, rows[4 - y][x] == '.');

  struct Case {
    Vec2 point;
    float maxDistance;
    std::optional<GridPoint> expected;
  };
  const float far = 100;
  const Case cases[] = {
      {{0.2f, 0.9f}, far, GridPoint{0, 0}},    // a walkable node is its own nearest
      {{1.2f, 2.5f}, far, GridPoint{0, 2}},    // inside the block, near its left side
      {{3.9f, 3.6f}, far, GridPoint{4, 3}},    // near the right side, upper half
      {{2.5f, 2.5f}, far, GridPoint{2, 0}},    // dead centre: four at 2, the lowest row wins
      {{2.5f, 2.5f}, 1.9f, std::nullopt},      // none within reach
      {{4.5f, 0.5f}, 1.0f, GridPoint{3, 0}},   // a blocked corner
      {{-3.0f, 2.5f}, far, GridPoint{0, 2}},   // outside, left of the grid
      {{7.0f, -1.0f}, far, GridPoint{4, 1}},   // outside, past the blocked corner
      {{7.0f, -1.0f}, 1.0f, std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(g.NearestWalkable(c.point, c.maxDistance), c.expected)
        << "point " << c.point.x << "," << c.point.y << " within " << c.maxDistance;
  }

  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) g.SetWalkable({x, y}, false);
  EXPECT_FALSE(g.NearestWalkable({2, 2}, far));

  // The first ring with water is not always the nearest: from the right edge of node
  // (1, 1), open node (3, 1) two rings out beats the diagonal (0, 0) one ring out.
  const char* far2[] = {
      "#####",
      "###.#",
      ".####",
  };
  GridGraph h({2.5f, 1.5f}, 5, 3, 1);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) h.SetWalkable({x, y}, far2[2 - y][x] == '.');
  EXPECT_EQ(h.NearestWalkable({1.95f, 1.5f}, far), (GridPoint{3, 1}));
}

TEST(GridGraph, RevisionMarksChanges) {
  GridGraph g({0, 0}, 3, 3, 1);
  std::uint32_t r = g.Revision();
  g.SetWalkable({1, 1}, true);  // already walkable
  EXPECT_EQ(g.Revision(), r);
  g.SetWalkable({1, 1}, false);
  EXPECT_NE(g.Revision(), r);
  r = g.Revision();
  g.Recenter({0.2f, -0.3f});
  EXPECT_EQ(g.Revision(), r);
  g.Recenter({1, 0});
  EXPECT_NE(g.Revision(), r);
}

namespace {

// The moves a search may take from a node, worked out from walkability alone.
std::uint8_t ExpectedMask(const GridGraph& g, GridPoint n, int clearance) {
  if (!g.IsUsable(n, clearance)) return 0;
  auto open = [&](int dx, int dy) { return g.IsUsable({n.x + dx, n.y + dy}, clearance); };
  std::uint8_t mask = 0;
  for (int i = 0; i < 8; ++i) {
    int dx = kGridMoveX[i], dy = kGridMoveY[i];
    bool ok = open(dx, dy) && (dx == 0 || dy == 0 || (open(dx, 0) && open(0, dy)));
    if (ok) mask |= static_cast<std::uint8_t>(1 << i);
  }
  return mask;
}

void ExpectMasksCurrent(const GridGraph& g, int clearance = 0) {
  const std::uint8_t* masks = g.NeighbourMasks(clearance);
  for (int y = 0; y < g.Depth(); ++y)
    for (int x = 0; x < g.Width(); ++x)
      ASSERT_EQ(masks[g.Index({x, y})], ExpectedMask(g, {x, y}, clearance))
          << "node " << x << "," << y << " clearance " << clearance;
}

}  // namespace

TEST(GridGraph, NeighbourMasksFollowEveryChange) {
  Rocks rocks;
  rocks.boxes = {{{-3, -2}, {-1, 2}}, {{2, 1}, {3, 4}}};
  GridGraph g({0, 0}, 16, 10, 1);
  ExpectMasksCurrent(g);
  g.Scan(rocks.Test());
  ExpectMasksCurrent(g);
  g.SetWalkable({8, 5}, false);
  g.SetWalkable({0, 0}, false);  // a corner of the grid
  ExpectMasksCurrent(g);
  rocks.boxes.push_back({{5, -4}, {6, -1}});
  g.RescanRegion({4, -5}, {7, 0});
  ExpectMasksCurrent(g);
  g.Recenter({3, 2});
  ExpectMasksCurrent(g);
  g.Recenter({40, 0});  // all new water
  ExpectMasksCurrent(g);
  for (int clearance : {1, 2}) {
    ExpectMasksCurrent(g, clearance);
    g.SetWalkable({10, 3}, false);
    ExpectMasksCurrent(g, clearance);
    g.SetWalkable({10, 3}, true);
  }
}

TEST(GridGraph, ClearanceCountsFreeRingsAndTheEdgeIsOpen) {
  GridGraph g({5.5f, 5.5f}, 11, 11, 1);
  g.SetWalkable({5, 5}, false);
  EXPECT_EQ(g.Clearance({5, 5}), -1);
  EXPECT_EQ(g.Clearance({6, 6}), 0);
  EXPECT_EQ(g.Clearance({7, 5}), 1);
  EXPECT_EQ(g.Clearance({8, 3}), 2);
  EXPECT_EQ(g.Clearance({0, 0}), 4) << "the grid's edge blocks nothing";
  g.SetWalkable({5, 5}, true);
  EXPECT_EQ(g.Clearance({5, 5}), GridGraph::kMaxClearance) << "capped";
  g.SetWalkable({0, 10}, false);
  EXPECT_TRUE(g.IsUsable({3, 7}, 2));
  EXPECT_FALSE(g.IsUsable({2, 8}, 2));
  std::optional<GridPoint> roomy = g.NearestUsable(g.NodeCentre({1, 9}), 10, 2);
  ASSERT_TRUE(roomy.has_value());
  EXPECT_GE(g.Clearance(*roomy), 2);
}

TEST(GridGraph, TheCeilingBlocksEveryNodeAboveIt) {
  GridGraph g({0, 0}, 10, 10, 1);  // rows centred at -4.5 .. 4.5
  g.SetCeiling(0.2f);
  g.Scan(nullptr);
  for (int y = 0; y < g.Depth(); ++y)
    EXPECT_EQ(g.IsWalkable({3, y}), g.NodeCentre({3, y}).y <= 0.2f) << "row " << y;
  g.Recenter({0, -6});  // rows that come in from below are water, the ceiling stays
  for (int y = 0; y < g.Depth(); ++y)
    EXPECT_EQ(g.IsWalkable({3, y}), g.NodeCentre({3, y}).y <= 0.2f) << "row " << y;
  g.Recenter({0, 6});
  for (int y = 0; y < g.Depth(); ++y)
    EXPECT_EQ(g.IsWalkable({3, y}), g.NodeCentre({3, y}).y <= 0.2f) << "row " << y << " after coming back up";
}

TEST(GridGraph, HugeGridsAreRefusedNotOverflowed) {
  EXPECT_TRUE(GridGraph::FitsNodeLimit(200, 100));
  EXPECT_TRUE(GridGraph::FitsNodeLimit(8192, 8192));
  EXPECT_FALSE(GridGraph::FitsNodeLimit(65536, 1));
  EXPECT_FALSE(GridGraph::FitsNodeLimit(50000, 50000)) << "2.5e9 nodes: more than an int counts";
  EXPECT_FALSE(GridGraph::FitsNodeLimit(0, 10));
  EXPECT_FALSE(GridGraph::FitsNodeLimit(10, -3));
}
