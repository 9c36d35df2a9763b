/*
 * Checks that a seed fixes both the random numbers and the ids drawn after them, and that ranges
 * keep to their ends.
 */
#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/guid.h"

TEST(Random, ASeedRepeatsItsDrawsAndItsIdsAndAnotherSeedDoesNot) {
  auto draws = [](uint64_t seed) {
    eng::Random::Seed(seed);
    std::vector<float> out;
    for (int i = 0; i < 20; ++i) out.push_back(eng::Random::Range(0, 100));
    return std::make_pair(out, eng::NewGuid());
  };
  // The three run from left to right, so 43 is the last seed set, as the check on CurrentSeed
  // relies on.
  const auto a = draws(42), b = draws(42), c = draws(43);
  EXPECT_EQ(a, b);
  EXPECT_NE(a.first, c.first);
  EXPECT_NE(a.second, c.second);
  EXPECT_EQ(eng::Random::CurrentSeed(), 43u);
  eng::Random::Reset();
  EXPECT_EQ(eng::Random::CurrentSeed(), eng::Random::kDefaultSeed);
}

TEST(Random, RangeStaysWithinBothEndsAndAnEmptyRangeGivesItsStart) {
  eng::Random::Seed(1);
  float lo = 100, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    const float r = eng::Random::Range(1, 20);
    ASSERT_GE(r, 1);
    ASSERT_LE(r, 20);
    lo = std::min(lo, r);
    hi = std::max(hi, r);
  }
  // With 100000 draws over a width of 19, about 50 should fall within 0.01 of each end.
  EXPECT_LT(lo, 1.01f);
  EXPECT_GT(hi, 19.99f);
  EXPECT_EQ(eng::Random::Range(5, 5), 5);
  EXPECT_EQ(eng::Random::Range(5, 2), 5);
}
