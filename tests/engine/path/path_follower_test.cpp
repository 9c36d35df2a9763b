/*
 * Steps a PathFollower by hand along fixed paths and checks its speed, turning, waypoints and
 * stopping. Each Step takes a position, a velocity and a time and returns the new pair, which the
 * longer runs feed back in. The follower itself keeps the path and its place on it, so a test can
 * also hand it positions that do not follow from the last step. The last test joins it to
 * PathSearch on a real grid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/path/path_follower.h"
#include "engine/path/path_search.h"

using namespace eng;

namespace {

constexpr float kDt = 0.02f;

// The cross and dot products grow by the same factor, so the vectors need not be unit length. The
// result lies between 0 and pi, whichever side b is on.
float AngleBetween(Vec2 a, Vec2 b) {
  return std::fabs(std::atan2(a.x * b.y - a.y * b.x, Vec2::Dot(a, b)));
}

}  // namespace

TEST(PathFollower, ReachesTheEndWithinItsLimits) {
  // A winding path started from standstill and from moving the wrong way.
  const std::vector<Vec2> path = {{0, 0}, {6, 0}, {6, 4}, {1, 4}, {1, 8}, {1.3f, 8.2f}};
  struct Case {
    const char* what;
    // In order: top speed, acceleration, turn speed in degrees per second, reach distance. At 45
    // degrees per second a step of 0.02 s may turn by 0.9 degrees.
    PathFollowerSettings settings;
    Vec2 velocity;
  };
  const Case cases[] = {
      {"defaults", {}, {0, 0}},
      {"fast, slow to turn", {12, 30, 45, 0.3f}, {0, 0}},
      {"sluggish", {8, 4, 90, 0.1f}, {-3, 0}},
      {"nimble, tight reach", {2, 50, 2000, 0.02f}, {0, -2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PathFollowerSettings& s = c.settings;
    PathFollower f(s);
    f.SetPath(path);
    Vec2 pos = path[0], vel = c.velocity;
    int steps = 0, reachedAt = -1;
    for (; steps < 4000; ++steps) {
      PathStep step = f.Step(pos, vel, kDt);
      float before = std::min(vel.Length(), s.maxSpeed), after = step.velocity.Length();
      ASSERT_LE(after, s.maxSpeed * 1.00001f) << "step " << steps;
      bool landedOnEnd = step.position == path.back();
      // The step that lands exactly on the end is exempt from the acceleration limit, since its
      // velocity is whatever covers the distance left.
      if (!landedOnEnd) {
        ASSERT_LE(std::fabs(after - before), s.acceleration * kDt * 1.001f + 1e-5f) << "step " << steps;
      }
      // A velocity near zero has no direction worth comparing.
      if (before > 1e-3f && after > 1e-3f) {
        ASSERT_LE(AngleBetween(vel, step.velocity), s.turnSpeed * Mathf::Deg2Rad * kDt * 1.001f + 1e-4f)
            << "step " << steps;
      }
      EXPECT_NEAR(Vec2::Distance(step.position, pos + step.velocity * kDt), 0, 1e-5f);
      pos = step.position;
      vel = step.velocity;
      if (step.reachedEnd && reachedAt < 0) {
        reachedAt = steps;
        EXPECT_LE(Vec2::Distance(pos, path.back()), s.reachDistance + 1e-5f);
      }
      // Five more seconds after the first reach show whether it settles or drifts on.
      if (reachedAt >= 0 && steps > reachedAt + 250) break;
    }
    ASSERT_GE(reachedAt, 0) << "never reached the end";
    EXPECT_TRUE(f.ReachedEnd());
    // It settles on the end instead of drifting past it.
    EXPECT_LT(Vec2::Distance(pos, path.back()), 1e-3f);
    EXPECT_LT(vel.Length(), 1e-3f);
  }
}

TEST(PathFollower, TopSpeedOnAStraightRun) {
  PathFollower f({3, 10, 360, 0.2f});
  const std::vector<Vec2> path = {{0, 0}, {100, 0}};
  f.SetPath(path);
  Vec2 pos, vel;
  for (int i = 0; i < 100; ++i) {
    PathStep s = f.Step(pos, vel, kDt);
    pos = s.position;
    vel = s.velocity;
  }
  // 0.3 s of speeding up, then cruising at the top speed along the line.
  EXPECT_FLOAT_EQ(vel.x, 3);
  EXPECT_FLOAT_EQ(vel.y, 0);
  // Over 2 s this is 6 - 0.45 = 5.55. Stepping moves by the already raised speed and gives about
  // 5.58, hence the tolerance of 0.07.
  EXPECT_NEAR(pos.x, 3 * 2.0f - 0.5f * 3 * 0.3f, 0.07f);
  EXPECT_NEAR(f.RemainingDistance(pos), 100 - pos.x, 1e-3f);
}

TEST(PathFollower, PushedFasterThanTopSpeedIsCappedAtOnce) {
  PathFollower f({3, 1, 360, 0.2f});
  const std::vector<Vec2> path = {{0, 0}, {50, 0}};
  f.SetPath(path);
  PathStep s = f.Step({0, 0}, {20, 0}, kDt);
  EXPECT_LE(s.velocity.Length(), 3.0f);
  // Braking at 1 per second alone would take 17 s from 20 to 3. After the cap, at most one step of
  // braking, 0.02, may come off as well.
  EXPECT_GE(s.velocity.Length(), 3.0f - 1 * kDt - 1e-5f);
}

TEST(PathFollower, WithoutAPathItBrakesToAStop) {
  PathFollower f({3, 10, 360, 0.2f});
  const std::vector<Vec2> path = {{0, 0}, {5, 0}};
  f.SetPath(path);
  f.Clear();
  EXPECT_FALSE(f.HasPath());
  Vec2 pos{1, 1}, vel{0, 2};
  PathStep s = f.Step(pos, vel, 0.1f);
  EXPECT_NEAR(s.velocity.y, 1, 1e-5f);
  EXPECT_NEAR(s.velocity.x, 0, 1e-5f);
  EXPECT_NEAR(s.position.y, 1.1f, 1e-5f);
  // Half a second could take off 5, but only 1 is left: braking ends at zero and does not reverse.
  s = f.Step(s.position, s.velocity, 0.5f);
  EXPECT_EQ(s.velocity, Vec2(0, 0));
  EXPECT_FALSE(s.reachedEnd);

  // No time passing changes nothing at all.
  f.SetPath(path);
  s = f.Step(pos, vel, 0);
  EXPECT_EQ(s.position, pos);
  EXPECT_EQ(s.velocity, vel);
}

TEST(PathFollower, WaypointsPassOnReachOrWhenOvertaken) {
  PathFollower f({3, 10, 360, 0.5f});
  const std::vector<Vec2> path = {{0, 0}, {4, 0}, {4, 5}, {0, 5}};
  f.SetPath(path);
  EXPECT_EQ(f.NextIndex(), 1);
  EXPECT_NEAR(f.RemainingDistance({0, 0}), 13, 1e-5f);

  f.Step({2, 0}, {}, kDt);
  EXPECT_EQ(f.NextIndex(), 1);
  f.Step({3.6f, 0.2f}, {}, kDt);  // within reach of (4, 0)
  EXPECT_EQ(f.NextIndex(), 2);
  // (6, 5.5) is about 2.06 from the corner, well outside the reach of 0.5, but 5.5 along a leg of
  // length 5, so the corner counts as passed.
  f.Step({6, 5.5f}, {}, kDt);  // shoved past (4, 5) along its leg
  EXPECT_EQ(f.NextIndex(), 3);
  EXPECT_FALSE(f.ReachedEnd());

  // Passing the end is not reaching it: the follower turns back for it.
  PathStep s = f.Step({-1, 5}, {}, kDt);
  EXPECT_EQ(f.NextIndex(), 3);
  EXPECT_GT(s.velocity.x, 0);
}

TEST(PathFollower, FollowsASearchedPathAroundAWall) {
  const std::vector<std::string> rows = {
      "..........",
      "..........",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
      "....#.....",
  };
  GridGraph g({5, 4}, 10, 8, 1);
  // The rows are written top first while y grows upward, so row 7 is y = 0. The wall fills column
  // 4 from y = 0 to 5, leaving the two top rows as the way round.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) g.SetWalkable({x, y}, rows[7 - y][x] == '.');
  PathSearch search;
  PathRequest request;
  request.start = {1.5f, 0.5f};
  request.end = {8.5f, 0.5f};
  PathResult r = search.Find(g, request);
  ASSERT_TRUE(r.found);

  PathFollower f({3, 12, 720, 0.2f});
  f.SetPath(r.points);
  Vec2 pos = request.start, vel;
  bool reached = false;
  for (int i = 0; i < 1000 && !reached; ++i) {
    PathStep s = f.Step(pos, vel, kDt);
    pos = s.position;
    vel = s.velocity;
    reached = s.reachedEnd;
    ASSERT_TRUE(g.IsWalkable(g.ClampedNodeAt(pos))) << "swam into the wall at " << pos.x << "," << pos.y;
  }
  EXPECT_TRUE(reached);
}
