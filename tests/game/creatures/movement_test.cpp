/*
 * Runs the Movement component on a bare object and compares its position after chosen physics
 * steps with worked-out values. Both axes move and turn independently, and a step that would cross
 * an edge stops on it and reverses that axis.
 */
#include "game/creatures/movement.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "support/engine_fixture.h"

namespace {

class MovementTest : public EngineTest {};

// Positions after given physics steps (0.04 per axis per step), bouncing off the edges.
TEST_F(MovementTest, BouncesInsideItsRectangleAndKeepsItsDepth) {
  struct Case {
    const char* what;
    eng::Vec3 start;
    eng::Vec2 minPos, maxPos;
    std::vector<std::pair<int, eng::Vec2>> at;  // step number, position after it
  };
  // In the second case x goes 0.04, 0.08, then 0.12 is held at the edge 0.1 and the next step
  // gives 0.06. In the last, y = -4.96 is lifted to -1 and turned downwards, -1.04 is held at -1
  // and turned up, and then comes -0.96.
  const Case cases[] = {
      {"a point: stays on it, turning every step", {2, 3, 5}, {2, 3}, {2, 3}, {{1, {2, 3}}, {2, {2, 3}}, {7, {2, 3}}}},
      {"up and right first, back from the right edge, again from the left",
       {0, 0, 7},
       {-0.15f, -1},
       {0.1f, 1},
       {{1, {0.04f, 0.04f}},
        {2, {0.08f, 0.08f}},
        {3, {0.1f, 0.12f}},
        {4, {0.06f, 0.16f}},
        {9, {-0.14f, 0.36f}},
        {10, {-0.15f, 0.4f}},
        {11, {-0.11f, 0.44f}}}},
      {"down from the top edge",
       {0, 0.95f, 0},
       {-5, -5},
       {5, 1},
       {{1, {0.04f, 0.99f}}, {2, {0.08f, 1}}, {3, {0.12f, 0.96f}}}},
      {"from below the rectangle: onto its edge, then bounced once more",
       {0, -5, 1},
       {-1, -1},
       {1, 1},
       {{1, {0.04f, -1}}, {2, {0.08f, -1}}, {3, {0.12f, -0.96f}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine().NewEmptyScene();
    eng::GameObject* o = scene().CreateObject("Jelly");
    o->transform()->SetPosition(c.start);
    auto* m = o->AddComponent<game::Movement>();
    m->minPos = c.minPos;
    m->maxPos = c.maxPos;
    int step = 0;
    for (const auto& [n, expected] : c.at) {
      // The counter carries over between entries, so going from step 4 to step 9 runs five more
      // frames.
      for (; step < n; ++step) engine().Frame(eng::Time::fixedDeltaTime);
      const eng::Vec3 p = o->transform()->position();
      EXPECT_NEAR(p.x, expected.x, 1e-5) << "step " << n;
      EXPECT_NEAR(p.y, expected.y, 1e-5) << "step " << n;
      EXPECT_EQ(p.z, c.start.z);
    }
  }
}

}  // namespace
