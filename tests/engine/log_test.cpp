/*
 * Checks that a LogCapture keeps lines logged after its creation, in order and unaltered, and
 * counts them by level and text.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"

using namespace eng;

TEST(Log, CaptureSeesLinesByLevel) {
  LogCapture cap;
  Log::Info("Закончил стрелять");
  Log::Warning("w1");
  Log::Error("e1");
  ASSERT_EQ(cap.Lines().size(), 3u);
  EXPECT_EQ(cap.Lines()[0].text, "Закончил стрелять");
  EXPECT_EQ(cap.Count(LogLevel::Warning), 1);
  EXPECT_EQ(cap.Count(LogLevel::Error, "e"), 1);
  EXPECT_TRUE(cap.Contains("стрелять"));
}
