#include "game/submarine/buoyancy.h"

#include <gtest/gtest.h>

#include <cmath>

using game::ArhimedBuoyancy;
using game::ArhimedLift;

namespace {

// The lift of a fully dipped end of radius R.
float Full(float r) { return 9.81f * (3.1415f * r * r * r / 3); }

TEST(ArhimedLiftTest, ByEndHeight) {
  const float r = 0.5f;
  struct Case {
    float h;
    double expected;
  };
  const Case cases[] = {
      {-3.0f, 1.2840882},
      {0.0f, 1.2840882},
      // 9.81 x (pi r^3 / 3 - h^2 pi (r - h / 3)) with pi = 3.1415
      {0.25f, 1.2840882 - 9.81 * 0.0625 * 3.1415 * (0.5 - 0.25 / 3)},
      // The middle formula goes negative near the top of the end and is kept so.
      {0.45f, 1.2840882 - 9.81 * 0.2025 * 3.1415 * (0.5 - 0.15)},
      {0.5f, 0.0},
      {2.0f, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ArhimedLift(c.h, r), c.expected, 1e-5) << "h = " << c.h;
  EXPECT_LT(ArhimedLift(0.45f, r), 0.0f);
}

TEST(ArhimedBuoyancyTest, EndHeightsLiftsGravityScaleAndTorque) {
  // Hull 3 long, 1 high: r = 0.5, a = 1.
  const eng::Vec2 size{3, 1};
  const float mass = 2;
  const double step = 0.02;
  struct Case {
    const char* what;
    float qz, y;
    float h1, h2;
  };
  const float b = std::sin(0.2f);  // a x sin(qz) with qz itself taken as radians
  const Case cases[] = {
      {"level and deep", 0, -5, -5, -5},
      {"level, centre within r above the surface: no r added", 0, 0.2f, 0.2f, 0.2f},
      {"level at the surface", 0, 0, 0, 0},
      {"nose up (qz > 0)", 0.2f, -0.5f, 0.5f + (-0.5f - b), 0.5f + (-0.5f + b)},
      {"nose down (qz < 0)", -0.2f, -0.5f, 0.5f + (-0.5f - b), 0.5f + (-0.5f + b)},
      {"tilted high above", 0.2f, 3, 0.5f + (3 - b), 0.5f + (3 + b)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto f = ArhimedBuoyancy(size, c.qz, c.y, mass, step);
    EXPECT_FLOAT_EQ(f.h1, c.h1);
    EXPECT_FLOAT_EQ(f.h2, c.h2);
    EXPECT_FLOAT_EQ(f.F1, ArhimedLift(c.h1, 0.5f));
    EXPECT_FLOAT_EQ(f.F2, ArhimedLift(c.h2, 0.5f));
    if (f.F1 == 0 && f.F2 == 0) {
      EXPECT_EQ(f.gravityScale, 0.5f);
    } else {
      double bracket = 2.0 * 9.81 - double(f.F1) - double(f.F2);
      EXPECT_EQ(f.gravityScale, static_cast<float>(step * bracket));
    }
    EXPECT_FLOAT_EQ(f.torque, 1.0f * (f.F1 - f.F2));
  }
}

TEST(ArhimedBuoyancyTest, OutOfTheWaterDeepTiltedAndNegativeLift) {
  const eng::Vec2 size{3, 1};
  // Out of the water both ends lift nothing: the fixed half gravity.
  auto high = ArhimedBuoyancy(size, 0.1f, 4, 1, 0.02);
  EXPECT_EQ(high.F1, 0);
  EXPECT_EQ(high.F2, 0);
  EXPECT_EQ(high.gravityScale, 0.5f);
  EXPECT_EQ(high.torque, 0);

  // Deep down, level: both ends lift fully and the scale is what the weight leaves.
  auto deep = ArhimedBuoyancy(size, 0, -10, 1, 0.02);
  EXPECT_FLOAT_EQ(deep.gravityScale, static_cast<float>(0.02 * (9.81 - 2.0 * double(Full(0.5f)))));
  EXPECT_EQ(deep.torque, 0);

  // Nose up with the nose end out of the water and the tail in: the lift of the tail
  // end alone, turning the hull back toward level.
  auto tilted = ArhimedBuoyancy(size, 0.5f, -0.3f, 1, 0.02);
  EXPECT_GT(tilted.h2, 0.5f);
  EXPECT_LT(tilted.h1, 0.0f);
  EXPECT_EQ(tilted.F2, 0);
  EXPECT_FLOAT_EQ(tilted.F1, Full(0.5f));
  EXPECT_GT(tilted.torque, 0);

  // Negative lift makes the bracket heavier than the weight itself.
  auto dipped = ArhimedBuoyancy(size, 0, 0.45f, 1, 0.02);
  EXPECT_LT(dipped.F1, 0);
  EXPECT_GT(dipped.gravityScale, 0.02f * 9.81f);
}

}  // namespace
