/*
 * Checks how dives are spent and grow back, on the attempts screen and from the buttons that start
 * a dive. Each test sets a fixed clock, stores a stock and perhaps a reference time, opens a
 * scene, and then reads the stock, the countdown and the stored time. That time lies in six
 * separate integer keys, so many cases concern which of them exist and whether they make a date.
 * Tests that run through tables open a fresh store for each case.
 */
#include "game/attempts/advertising_attempt.h"

#include <gtest/gtest.h>

#include <climits>

#include "core/menu_fixture.h"
#include "engine/hud/button.h"
#include "engine/hud/text.h"
#include "game/core/stored_keys.h"

using eng::Clock;
using eng::LocalDateTime;
using game::AdvertisingAttempt;
using game::ManagerGame;
namespace Keys = game::StoredKeys;

namespace {

// Noon on the first of a month, so a time a day ago falls in the month before.
const LocalDateTime kNow{2030, 5, 1, 12, 0, 0};
const char* const kTimeKeys[] = {Keys::Year, Keys::Month, Keys::Day, Keys::Hours, Keys::Minutes, Keys::Secondes};

class AttemptsTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    Clock::Set(kNow);
  }
  void StoreStock(int stock) { store().SetInt(Keys::CollAttemption, stock); }
  AdvertisingAttempt* screen() { return Get<AdvertisingAttempt>("Menu"); }
  bool CountingDown() { return screen()->LabelTime->activeSelf(); }
  bool PlayPressable() { return Get<eng::Button>("Play")->interactable; }
  std::string Countdown() { return screen()->Time->text; }
  std::optional<LocalDateTime> Stored() { return AdvertisingAttempt::ReadStoredTime(); }
  // One key of the six is enough, so false means that no part of a time was written.
  bool AnyTimeKey() {
    for (const char* k : kTimeKeys)
      if (store().HasKey(k)) return true;
    return false;
  }
};

TEST_F(AttemptsTest, FirstStartEverTouchesNothing) {
  Open("Advertisement");
  Frames(5);
  EXPECT_FALSE(CountingDown());
  EXPECT_TRUE(PlayPressable());
  // The label shows 3 by default, and showing it must not store it.
  EXPECT_FALSE(store().HasKey(Keys::CollAttemption));
  EXPECT_FALSE(AnyTimeKey());
  EXPECT_EQ(Get<eng::Text>("Attempts/Label")->text, "3");
}

TEST_F(AttemptsTest, NoneLeftAndNoStoredTimeCountsTenMinutesFromNow) {
  StoreStock(0);
  Open("Advertisement");
  EXPECT_EQ(Stored(), kNow);
  EXPECT_TRUE(CountingDown());
  EXPECT_FALSE(PlayPressable());
  EXPECT_EQ(Countdown(), "00:10:00");
  // 415 of the 600 seconds pass, which leaves 185, or 3:05.
  Clock::Advance(7 * 60 - 5);
  Frames(1);
  EXPECT_EQ(Countdown(), "00:03:05");
  Clock::Advance(3 * 60 + 5);
  Frames(1);
  EXPECT_EQ(ManagerGame::GetAttempt(), 0) << "exactly 10 minutes is not yet over";
  // The refill needs more than 600 seconds to have passed; these frames must carry the clock
  // beyond that.
  Frames(60);
  EXPECT_EQ(ManagerGame::GetAttempt(), 1);
  EXPECT_FALSE(CountingDown());
  EXPECT_TRUE(PlayPressable());
  EXPECT_EQ(Stored(), kNow) << "the refill on the screen leaves the stored time";
  Clock::Advance(3600);
  Frames(5);
  EXPECT_EQ(ManagerGame::GetAttempt(), 1) << "the screen is quiet once a dive is there";
  EXPECT_EQ(Get<eng::Text>("Attempts/Label")->text, "1");
}

TEST_F(AttemptsTest, TheStockAndTheStoredTimeWhenTheScreenOpens) {
  struct Case {
    const char* what;
    int stock;
    int minutesAgo;  // of the stored time; -1: none stored
    int stockAfter;
    bool countdown;
    const char* shown;  // the countdown from the first frame on
    bool storedNow;     // the stored time becomes the present moment
  };
  // From zero, 15 minutes give one dive, 25 give two, and a day still gives two. A stock above 3
  // is cut to 3, and a negative one counts as zero and is not added to. A time 30 minutes ahead
  // shows those 30 plus the usual 10.
  const Case cases[] = {
      {"4 minutes ago", 0, 4, 0, true, "00:06:00", false},
      {"9 minutes ago", 0, 9, 0, true, "00:01:00", false},
      {"15 minutes ago", 0, 15, 1, false, nullptr, true},
      {"25 minutes ago", 0, 25, 2, false, nullptr, true},
      {"a day ago", 0, 24 * 60, 2, false, nullptr, true},
      {"a stock of 7", 7, -1, 3, false, nullptr, false},
      {"a stock of 7 and an old time", 7, 25, 3, false, nullptr, false},
      {"a huge stock", INT_MAX, -1, 3, false, nullptr, false},
      {"a negative stock counts as none", -5, -1, 0, true, "00:10:00", true},
      {"the lowest stock", INT_MIN, 25, 2, false, nullptr, true},
      {"a stored time in the future waits for it", 0, -30, 0, true, "00:40:00", false},
  };
  for (const Case& c : cases) {
    // A store of its own for each case, so keys written by one cannot reach the next.
    eng::Settings::Open(dir_.path() / (std::string(c.what) + ".db"));
    Clock::Set(kNow);
    StoreStock(c.stock);
    // For -30 this gives 1800 seconds after now; -1 is kept to mean no stored time and is skipped
    // below.
    const LocalDateTime stored = kNow.PlusSeconds(-60LL * c.minutesAgo);
    if (c.minutesAgo != -1) AdvertisingAttempt::StoreTime(stored);
    Open("Advertisement");
    EXPECT_EQ(ManagerGame::GetAttempt(), c.stockAfter) << c.what;
    EXPECT_EQ(CountingDown(), c.countdown) << c.what;
    EXPECT_EQ(PlayPressable(), !c.countdown) << c.what;
    if (c.shown) {
      EXPECT_EQ(Countdown(), c.shown) << c.what;
    }
    if (c.storedNow)
      EXPECT_EQ(Stored(), kNow) << c.what;
    else if (c.minutesAgo != -1)
      EXPECT_EQ(Stored(), stored) << c.what;
    else
      EXPECT_FALSE(AnyTimeKey()) << c.what;
  }
}

TEST_F(AttemptsTest, TimeKeysThatMakeNoDateCountAsAbsent) {
  // Each pair spoils one key of the valid date stored below. Day 31 is among them because that
  // date is in April.
  const std::pair<const char*, int> broken[] = {
      {Keys::Month, 13}, {Keys::Day, 0}, {Keys::Day, 31}, {Keys::Hours, 24}, {Keys::Minutes, -1},
      {Keys::Secondes, 60}, {Keys::Year, 0}, {Keys::Year, INT_MAX}, {Keys::Month, INT_MIN}};
  for (auto [key, value] : broken) {
    // The value is part of the name because Month, Day and Year come up twice.
    eng::Settings::Open(dir_.path() / (std::string(key) + std::to_string(value) + ".db"));
    StoreStock(0);
    AdvertisingAttempt::StoreTime({2030, 4, 30, 11, 0, 0});  // an hour ago, or it would refill
    store().SetInt(key, value);
    Open("Advertisement");
    EXPECT_EQ(ManagerGame::GetAttempt(), 0) << key << "=" << value;
    EXPECT_EQ(Countdown(), "00:10:00") << key << "=" << value;
    EXPECT_EQ(Stored(), kNow) << key << "=" << value << ": the reference time starts again from now";
  }
  // One key missing, or one holding a string, is no stored time either.
  for (bool asString : {false, true}) {
    eng::Settings::Open(dir_.path() / (asString ? "string.db" : "missing.db"));
    StoreStock(0);
    if (asString) {
      AdvertisingAttempt::StoreTime({2030, 4, 30, 11, 0, 0});
      // The text reads as a number, but a key holds one kind, so reading it as an integer finds
      // nothing.
      eng::Settings::Get().SetString(Keys::Minutes, "0");
    } else {
      // Secondes is the one left out; the five others would make a valid date with it.
      for (const char* k : {Keys::Year, Keys::Month, Keys::Day, Keys::Hours, Keys::Minutes}) store().SetInt(k, 1);
    }
    Open("Advertisement");
    EXPECT_EQ(ManagerGame::GetAttempt(), 0) << asString;
    EXPECT_EQ(Countdown(), "00:10:00") << asString;
  }
}

TEST_F(AttemptsTest, TheSpanIsShownByItsHoursMinutesAndSecondsWithoutSign) {
  // Whole days are dropped: 25 hours and 5 seconds show as 1:00:05. The last case starts at
  // INT64_MIN + 1 because the magnitude of INT64_MIN itself does not fit in an int64_t.
  const std::tuple<int64_t, const char*, const char*> cases[] = {
      {-425, "0:7:5", "00:07:05"},          {-600, "0:10:0", "00:10:00"},        {0, "0:0:0", "00:00:00"},
      {3 * 3600 + 61, "3:1:1", "03:01:01"}, {-(25 * 3600 + 5), "1:0:5", "01:00:05"},
      {INT64_MIN + 1, "15:30:7", "15:30:07"}};
  for (auto [seconds, plain, padded] : cases) {
    EXPECT_EQ(AdvertisingAttempt::FormatSpan(seconds, false), plain) << seconds;
    EXPECT_EQ(AdvertisingAttempt::FormatSpan(seconds, true), padded) << seconds;
  }
}

// A dive from the menu, the death screen or the attempts screen, by the stock it finds.
TEST_F(AttemptsTest, PlayingSpendsADiveAndWithNoneLeftOpensTheAttemptsScreen) {
  struct Case {
    const char* from;
    const char* button;
    std::optional<int> stock;
    const char* after;
    int stockAfter;
    bool timeStored;
  };
  // With no stock stored, play starts from 3 and leaves 2. A huge stock only loses one here; it is
  // the attempts screen that cuts it to 3.
  const Case cases[] = {
      {"Menu", "Play", std::nullopt, "SampleScene", 2, false},
      {"Menu", "Play", 1, "SampleScene", 0, true},  // the last one starts the 10 minutes
      {"Menu", "Play", 0, "Advertisement", 0, true},
      {"Menu", "Play", -4, "Advertisement", 0, true},
      {"Menu", "Play", INT_MAX, "SampleScene", INT_MAX - 1, false},
      {"Die_Scene", "DiveAgain", 2, "SampleScene", 1, false},
      {"Die_Scene", "DiveAgain", 0, "Advertisement", 0, true},
      {"Advertisement", "Play", 3, "SampleScene", 2, false},
  };
  for (const Case& c : cases) {
    std::string what = std::string(c.from) + " " + std::to_string(c.stock.value_or(3));
    eng::Settings::Open(dir_.path() / (what + ".db"));
    Clock::Set(kNow);
    if (c.stock) StoreStock(*c.stock);
    Open(c.from);
    // Time passes between opening and tapping, so the check for kNow plus 30 seconds shows that
    // the tap, not the opening, set the stored time.
    Clock::Advance(30);
    Tap(c.button);
    Frames(1);
    EXPECT_EQ(scene().name(), c.after) << what;
    EXPECT_EQ(ManagerGame::GetAttempt(), c.stockAfter) << what;
    EXPECT_EQ(AnyTimeKey(), c.timeStored) << what;
    // Comparing with a std::string compares the text; two plain char pointers would compare
    // addresses.
    if (c.stockAfter == 0 && c.after == std::string("SampleScene")) {
      EXPECT_EQ(Stored(), kNow.PlusSeconds(30)) << what;
    }
  }
}

TEST_F(AttemptsTest, TheLastDiveSpentGrowsBackTenMinutesLater) {
  StoreStock(1);
  Open("Menu");
  Tap("Play");
  ASSERT_EQ(scene().name(), "SampleScene");
  Clock::Advance(4 * 60);
  Open("Advertisement");
  EXPECT_EQ(Countdown(), "00:06:00");
  // 240 + 361 = 601 seconds since the dive, one more than the ten minutes.
  Clock::Advance(6 * 60 + 1);
  Frames(1);
  EXPECT_EQ(ManagerGame::GetAttempt(), 1);
  Tap("Play");
  EXPECT_EQ(scene().name(), "SampleScene");
  // 661 seconds since the first dive: had its time been kept, the screen would refill at once and
  // not show nine minutes.
  Clock::Advance(60);
  Open("Advertisement");
  EXPECT_EQ(Countdown(), "00:09:00") << "the dive just spent restarted the wait";
}

}  // namespace
