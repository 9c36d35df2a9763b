#include "game/submarine/swim_rotate.h"

#include <gtest/gtest.h>

#include "engine/core/math.h"

using game::SwimRotateStep;

namespace {

constexpr float kStep = 0.02f;

// The angle reached on the circle, for comparing angles that differ by whole turns.
float Wrapped(float a) { return eng::Mathf::DeltaAngle(0, a); }

TEST(SwimRotateTest, TargetAngleOfEachStickDirection) {
  // From a state on the stick's own half, a step of 0.5 s covers all of the way.
  struct Case {
    float H, V;
    bool inversion;
    float target;
  };
  const Case cases[] = {
      {0, 1, false, 90},    {1, 1, false, 45},     {1, -1, false, -45}, {0, -1, false, -90},
      {-1, 1, true, -45},   {-1, -1, true, 45},    {-1, 0.0001f, true, 0},
  };
  for (const Case& c : cases) {
    auto r = SwimRotateStep(c.H, c.V, 0, c.inversion, 0.5f);
    EXPECT_NEAR(Wrapped(r.angle), c.target, 1e-2) << c.H << "," << c.V;
    EXPECT_EQ(r.inversion, c.inversion);
    EXPECT_FALSE(r.snapped);
  }
}

TEST(SwimRotateTest, EasesWithinAHalfByTwiceTheStep) {
  auto r = SwimRotateStep(0, 1, 0, false, kStep);
  EXPECT_FLOAT_EQ(r.angle, 90 * 2 * kStep);
  // Down-left aims at -315, which is 45 the short way: from 40 the hull moves up by a
  // little, not down through most of a turn.
  r = SwimRotateStep(-1, -1, 40, true, kStep);
  EXPECT_NEAR(Wrapped(r.angle), 40 + 5 * 2 * kStep, 1e-3);
}

TEST(SwimRotateTest, CrossingHalvesSnapsThenEases) {
  // Facing right and tilted up at 30 degrees; the stick swings to up-left.
  auto r = SwimRotateStep(-1, 1, 30, false, kStep);
  EXPECT_TRUE(r.snapped);
  EXPECT_TRUE(r.inversion);
  EXPECT_NEAR(Wrapped(r.angle), -45, 1e-3) << "jumps to the new side's angle at once";

  // Still left, the stick drops to down-left: eases from -45 toward 45.
  auto next = SwimRotateStep(-1, -1, r.angle, r.inversion, kStep);
  EXPECT_FALSE(next.snapped);
  EXPECT_NEAR(Wrapped(next.angle), -45 + 90 * 2 * kStep, 1e-3);

  // Back to the right half: snaps again and clears the flag.
  auto back = SwimRotateStep(1, -1, next.angle, next.inversion, kStep);
  EXPECT_TRUE(back.snapped);
  EXPECT_FALSE(back.inversion);
  EXPECT_NEAR(Wrapped(back.angle), -45, 1e-3);
}

TEST(SwimRotateTest, StraightUpCountsAsTheRightHalf) {
  auto r = SwimRotateStep(0, 1, 180, true, kStep);
  EXPECT_TRUE(r.snapped);
  EXPECT_FALSE(r.inversion);
  EXPECT_NEAR(r.angle, 90, 1e-4);
}

}  // namespace
