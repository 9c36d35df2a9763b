/*
 * Turns calendar dates into a count of seconds from 0001-01-01 and back, and runs the process-wide
 * clock on that count. One static State is shared by the Clock methods. While its flag is off, Now
 * asks the system and Tick does nothing; Set raises the flag, and Advance does so through Set.
 * From then on Tick adds frame time to the count and Now converts it to a date.
 */
#include "engine/core/clock.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

constexpr int64_t kDay = 86400;

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
  static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && Leap(y) ? 29 : days[m - 1];
}

// Days from 0001-01-01 of a civil date (the proleptic Gregorian calendar).
int64_t DaysFromCivil(int y, int m, int d) {
  using namespace std::chrono;
  // sys_days counts from 1970-01-01, so this origin is negative (-719162); subtracting it makes
  // 0001-01-01 day 0.
  static const int64_t origin = sys_days(year(1) / January / 1).time_since_epoch().count();
  return sys_days(year(y) / month(static_cast<unsigned>(m)) / day(static_cast<unsigned>(d))).time_since_epoch().count() -
         origin;
}

// The last second of 9999-12-31: the start of the day after it, less one. It is the upper bound of
// every clamp below.
const int64_t kMaxSeconds = (DaysFromCivil(9999, 12, 31) + 1) * kDay - 1;

struct State {
  bool set = false;
  // The set clock: whole seconds since Min() and the part of a second the frames added.
  int64_t seconds = 0;
  double fraction = 0;
};

State& ClockState() {
  static State state;
  return state;
}

LocalDateTime SystemNow() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
          std::min(local.tm_sec, 59)};  // a leap second reads as the one before it
}

// The digit check comes first because from_chars alone would take a minus sign or stop early at a
// letter, as in "1x".
bool ReadNumber(std::string_view text, size_t at, size_t digits, int& out) {
  if (at + digits > text.size()) return false;
  for (size_t i = at; i < at + digits; ++i)
    if (text[i] < '0' || text[i] > '9') return false;
  std::from_chars(text.data() + at, text.data() + at + digits, out);
  return true;
}

}  // namespace

bool LocalDateTime::Valid() const {
  // The month range is tested before DaysInMonth, which uses the month as a table index.
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59;
}

int64_t LocalDateTime::ToSeconds() const {
  return DaysFromCivil(year, month, day) * kDay + hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSeconds(int64_t seconds) {
  namespace c = std::chrono;
  seconds = std::clamp<int64_t>(seconds, 0, kMaxSeconds);
  static const int64_t origin = c::sys_days(c::year(1) / c::January / 1).time_since_epoch().count();
  // The clamp above rules out negative counts, so division and remainder split cleanly: 90061 s is
  // day 1 with 3661 s left, which gives 0001-01-02 01:01:01.
  c::year_month_day ymd{c::sys_days(c::days(origin + seconds / kDay))};
  int64_t s = seconds % kDay;
  return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
          static_cast<int>(static_cast<unsigned>(ymd.day())), static_cast<int>(s / 3600),
          static_cast<int>(s / 60 % 60), static_cast<int>(s % 60)};
}

std::optional<LocalDateTime> LocalDateTime::Parse(std::string_view text) {
  LocalDateTime t;
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || (text[10] != ' ' && text[10] != 'T') ||
      text[13] != ':' || text[16] != ':')
    return std::nullopt;
  if (!ReadNumber(text, 0, 4, t.year) || !ReadNumber(text, 5, 2, t.month) || !ReadNumber(text, 8, 2, t.day) ||
      !ReadNumber(text, 11, 2, t.hour) || !ReadNumber(text, 14, 2, t.minute) || !ReadNumber(text, 17, 2, t.second))
    return std::nullopt;
  if (!t.Valid()) return std::nullopt;
  return t;
}

std::string LocalDateTime::ToString() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
  return buf;
}

LocalDateTime Clock::Now() {
  const State& s = ClockState();
  return s.set ? LocalDateTime::FromSeconds(s.seconds) : SystemNow();
}

void Clock::Set(const LocalDateTime& time) {
  State& s = ClockState();
  s.set = true;
  s.seconds = time.Valid() ? time.ToSeconds() : 0;
  s.fraction = 0;
}

void Clock::Advance(int64_t seconds) {
  State& s = ClockState();
  if (!s.set) Set(SystemNow());
  // The inner clamp keeps the sum from overflowing with a huge argument; the outer one holds the
  // result within years 1 to 9999.
  s.seconds = std::clamp<int64_t>(s.seconds + std::clamp<int64_t>(seconds, -kMaxSeconds, kMaxSeconds), 0, kMaxSeconds);
}

void Clock::UseSystem() { ClockState() = State{}; }

bool Clock::IsSet() { return ClockState().set; }

void Clock::Tick(double unscaledSeconds) {
  State& s = ClockState();
  // Written as a negated comparison so that NaN is turned away along with zero and negative times.
  if (!s.set || !(unscaledSeconds > 0)) return;
  s.fraction += unscaledSeconds;
  // Whole seconds move to the count and the rest waits: 0.75 + 0.5 = 1.25 adds 1 and keeps 0.25.
  // The cap keeps the cast below within int64_t.
  double whole = std::min(std::floor(s.fraction), 1e15);
  s.fraction -= whole;
  s.seconds = std::min<int64_t>(s.seconds + static_cast<int64_t>(whole), kMaxSeconds);
}

}  // namespace eng
