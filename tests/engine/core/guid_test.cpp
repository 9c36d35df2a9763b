/*
 * Draws a thousand ids from NewGuid and checks their form and that none repeats.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/guid.h"

TEST(Guid, ThirtyTwoLowercaseHexDigitsOfAVersionFourGuidAndNeverTheSame) {
  std::set<std::string> seen;
  for (int i = 0; i < 1000; ++i) {
    std::string g = eng::NewGuid();
    ASSERT_EQ(g.size(), 32u);
    EXPECT_EQ(g.find_first_not_of("0123456789abcdef"), std::string::npos) << g;
    // Without dashes, the version digit is at 8 + 4 = 12 and the variant digit at 8 + 4 + 4 = 16.
    EXPECT_EQ(g[12], '4') << g;
    EXPECT_NE(std::string("89ab").find(g[16]), std::string::npos) << g;
    seen.insert(g);
  }
  EXPECT_EQ(seen.size(), 1000u);
}
