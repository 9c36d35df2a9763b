/*
 * Checks the calendar arithmetic of LocalDateTime, then the Clock built on it. The date tests are
 * pure calculation; the clock tests need an engine, because a clock that has been set moves on
 * with game frames rather than with the system's time. Both stop at the ends of the supported
 * range instead of overflowing.
 */
#include "engine/core/clock.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/engine_fixture.h"

using eng::Clock;
using eng::LocalDateTime;

TEST(LocalDateTime, OnlyRealMomentsAreValid) {
  // Covers the leap year rule (2000 divides by 400 and has a 29 February, 1900 does not), each
  // field just outside its range, and extreme integers, which must be turned down rather than
  // break the check.
  const std::pair<LocalDateTime, bool> cases[] = {
      {{2024, 2, 29, 23, 59, 59}, true},  {{2023, 2, 29, 12, 0, 0}, false}, {{2000, 2, 29, 0, 0, 0}, true},
      {{1900, 2, 29, 0, 0, 0}, false},    {{2030, 13, 1, 0, 0, 0}, false},  {{2030, 0, 1, 0, 0, 0}, false},
      {{2030, 1, 0, 0, 0, 0}, false},     {{2030, 4, 31, 0, 0, 0}, false},  {{2030, 1, 1, 24, 0, 0}, false},
      {{2030, 1, 1, 0, 60, 0}, false},    {{2030, 1, 1, 0, 0, -1}, false},  {{0, 1, 1, 0, 0, 0}, false},
      {{INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX}, false},     {LocalDateTime::Min(), true},
      {{9999, 12, 31, 23, 59, 59}, true}, {{10000, 1, 1, 0, 0, 0}, false}, {{INT_MIN, 1, 1, 0, 0, 0}, false},
  };
  for (auto [t, valid] : cases) EXPECT_EQ(t.Valid(), valid) << t.year << "-" << t.month << "-" << t.day << " " << t.hour;
}

TEST(LocalDateTime, SecondsCountAcrossDaysMonthsAndLeapYears) {
  EXPECT_EQ(LocalDateTime::Min().ToSeconds(), 0);
  // Thirty seconds before midnight in a leap year: adding 30 gives 29 February, and a further
  // 86400, one whole day, gives 1 March.
  const LocalDateTime eve{2024, 2, 28, 23, 59, 30};
  EXPECT_EQ(eve.PlusSeconds(30), (LocalDateTime{2024, 2, 29, 0, 0, 0}));
  EXPECT_EQ(eve.PlusSeconds(30 + 86400), (LocalDateTime{2024, 3, 1, 0, 0, 0}));
  // Ten minutes back from 00:05:00 crosses midnight, the month and the year at once.
  EXPECT_EQ((LocalDateTime{2031, 1, 1, 0, 5, 0}).PlusSeconds(-600), (LocalDateTime{2030, 12, 31, 23, 55, 0}));
  EXPECT_LT(eve, eve.PlusSeconds(1));
  EXPECT_EQ(LocalDateTime::FromSeconds(eve.ToSeconds()), eve);
  EXPECT_EQ(LocalDateTime::Min().PlusSeconds(-1), LocalDateTime::Min()) << "nothing lies before the first moment";
  EXPECT_EQ(LocalDateTime::FromSeconds(INT64_MAX), (LocalDateTime{9999, 12, 31, 23, 59, 59}));
}

TEST(LocalDateTime, ParsesAndWritesTheOneForm) {
  // A space or a T may stand between date and time. ToString writes the space and pads the year to
  // four digits.
  EXPECT_EQ(LocalDateTime::Parse("2030-05-01 12:34:56"), (LocalDateTime{2030, 5, 1, 12, 34, 56}));
  EXPECT_EQ(LocalDateTime::Parse("2030-05-01T12:34:56"), (LocalDateTime{2030, 5, 1, 12, 34, 56}));
  for (const char* bad : {"2030-5-1 12:34:56", "2030-02-30 00:00:00", "2030-05-01 12:34", "2030-05-01 12:34:56Z",
                          "+030-05-01 12:34:56", "", "2030-05-01 1a:34:56"})
    EXPECT_FALSE(LocalDateTime::Parse(bad)) << bad;
  EXPECT_EQ((LocalDateTime{7, 3, 4, 5, 6, 7}).ToString(), "0007-03-04 05:06:07");
}

class ClockTest : public EngineTest {};

TEST_F(ClockTest, ASetClockRunsOnWithTheFramesUntilANewEngine) {
  const LocalDateTime start{2030, 12, 31, 23, 59, 58};
  Clock::Set(start);
  EXPECT_TRUE(Clock::IsSet());
  EXPECT_EQ(Clock::Now(), start);
  // Now gives whole seconds, so 59/60 s does not show yet. The 60th frame makes it 23:59:59, and
  // 60 more reach midnight of the new year.
  Frames(59);
  EXPECT_EQ(Clock::Now(), start) << "59 frames of 1/60 s are not a second yet";
  Frames(1);
  EXPECT_EQ(Clock::Now(), start.PlusSeconds(1));
  Frames(60);
  EXPECT_EQ(Clock::Now(), (LocalDateTime{2031, 1, 1, 0, 0, 0}));
  Clock::Advance(-3600);
  EXPECT_EQ(Clock::Now(), (LocalDateTime{2030, 12, 31, 23, 0, 0}));
  // Added to a time far above 0, this would overflow if it were summed plainly.
  Clock::Advance(INT64_MAX);
  EXPECT_EQ(Clock::Now(), (LocalDateTime{9999, 12, 31, 23, 59, 59})) << "a huge step stops at the last moment";

  // The old engine has to go before the new one is made, since two may not exist together.
  engine_.reset();
  engine_ = std::make_unique<eng::Engine>();
  EXPECT_FALSE(Clock::IsSet()) << "a new engine reads the system's time again";
  EXPECT_TRUE(Clock::Now().Valid());
  EXPECT_GE(Clock::Now().year, 2024);
}

TEST_F(ClockTest, AdvancingTheSystemClockSetsItFromNow) {
  const LocalDateTime before = Clock::Now();
  Clock::Advance(600);
  EXPECT_TRUE(Clock::IsSet());
  int64_t moved = Clock::Now().ToSeconds() - before.ToSeconds();
  EXPECT_GE(moved, 600);
  // Real time passes between the two readings, so up to two extra seconds are allowed.
  EXPECT_LE(moved, 602);
  Clock::UseSystem();
  EXPECT_FALSE(Clock::IsSet());
}
