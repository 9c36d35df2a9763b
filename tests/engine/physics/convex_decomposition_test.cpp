/*
 * Checks DecomposePolygon on valid outlines, on outlines it must refuse, and on one with needless
 * corners. Area and Convex judge the pieces independently: each must be strictly convex and
 * counter-clockwise, and the areas must add up to the outline's. A refused outline gives a message
 * and no pieces.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/convex_decomposition.h"

using namespace eng;

namespace {
float Area(const std::vector<Vec2>& p) {
  float a = 0;
  // Sums the cross products of the edges, with the last corner wrapping to the first.
  // Counter-clockwise outlines come out positive, clockwise ones negative.
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 u = p[i], v = p[(i + 1) % p.size()];
    a += u.x * v.y - u.y * v.x;
  }
  return a * 0.5f;
}

bool Convex(const std::vector<Vec2>& p) {
  for (size_t i = 0; i < p.size(); ++i) {
    Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
    // Every corner must turn left, so a straight corner or a clockwise piece fails as well.
    if ((b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x) <= 0) return false;
  }
  return true;
}

std::vector<Vec2> Star(int spikes) {
  std::vector<Vec2> p;
  for (int i = 0; i < spikes * 2; ++i) {
    // Even corners sit at radius 3 and odd ones at 1, so Star(7) has 14 corners, 7 of them
    // notches.
    float r = i % 2 ? 1.0f : 3.0f, a = i * Mathf::PI / spikes;
    p.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return p;
}
}  // namespace

TEST(ConvexDecomposition, PiecesAreConvexSmallAndCoverThePolygon) {
  std::vector<Vec2> disc;
  for (int i = 0; i < 20; ++i) disc.push_back({std::cos(i * Mathf::PI / 10), std::sin(i * Mathf::PI / 10)});
  std::vector<Vec2> ell = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  std::vector<Vec2> clockwiseEll(ell.rbegin(), ell.rend());
  std::vector<Vec2> fish = {{-2, 0}, {-0.5f, 0.8f}, {1, 0.5f}, {1.6f, 1.1f}, {1.4f, 0}, {1.6f, -1.1f}, {1, -0.5f},
                            {-0.5f, -0.8f}};
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    // An upper bound, so a different cut can pass. The 20-gon makes 18 triangles and a piece of 8
    // corners holds 6, so it needs at least 3 pieces.
    size_t maxPieces;
  };
  for (const Case& c : {Case{"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1}, Case{"20-gon", disc, 4},
                        Case{"L", ell, 2}, Case{"L clockwise", clockwiseEll, 2}, Case{"fish with a tail", fish, 3},
                        Case{"star (12 triangles unmerged)", Star(7), 9}}) {
    SCOPED_TRACE(c.what);
    ConvexDecomposition d = DecomposePolygon(c.points);
    EXPECT_TRUE(d.problem.empty()) << d.problem;
    ASSERT_FALSE(d.pieces.empty());
    EXPECT_LE(d.pieces.size(), c.maxPieces);
    float covered = 0;
    for (auto& piece : d.pieces) {
      EXPECT_GE(piece.size(), 3u);
      EXPECT_LE(piece.size(), 8u);
      EXPECT_TRUE(Convex(piece));
      covered += Area(piece);
    }
    // The clockwise outlines have a negative area, hence fabs.
    EXPECT_NEAR(covered, std::fabs(Area(c.points)), 1e-4f);
  }
}

TEST(ConvexDecomposition, NotAPolygonSaysWhy) {
  struct Case {
    const char* what;
    std::vector<Vec2> points;
    const char* problem;
  };
  // Some cases have enough points as written but fewer than three once close and straight ones are
  // dropped. The bow tie's edges cross at (0.75, 0.75).
  for (const Case& c : {Case{"two points", {{0, 0}, {1, 0}}, "at least 3"},
                        Case{"on one line", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}, "at least 3"},
                        Case{"a repeated point", {{0, 0}, {0, 0}, {0.001f, 0}, {1, 0}}, "at least 3"},
                        Case{"bow tie", {{0, 0}, {3, 3}, {3, 0}, {0, 1}}, "cross"},
                        Case{"a hair", {{0, 0}, {5, 0}, {5, 0.0005f}, {0, 0.0005f}}, ""}}) {
    SCOPED_TRACE(c.what);
    ConvexDecomposition d = DecomposePolygon(c.points);
    EXPECT_TRUE(d.pieces.empty());
    EXPECT_FALSE(d.problem.empty());
    EXPECT_NE(d.problem.find(c.problem), std::string::npos) << d.problem;
  }
}

TEST(ConvexDecomposition, CloseAndStraightCornersAreDropped) {
  // A square with a doubled corner and a corner in the middle of an edge.
  ConvexDecomposition d = DecomposePolygon({{0, 0}, {0.5f, 0}, {1, 0}, {1, 1}, {1.001f, 1.001f}, {0, 1}});
  // (0.5, 0) lies on a straight edge and (1.001, 1.001) is 0.0014 from (1, 1), so 6 corners become
  // 4.
  ASSERT_EQ(d.pieces.size(), 1u);
  EXPECT_EQ(d.pieces[0].size(), 4u);
}
