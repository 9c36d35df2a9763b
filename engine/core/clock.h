#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// A local (wall-clock, no time zone) date and time to the second. Fields are not
// checked on assignment: Valid() tells whether they name a real moment.
struct LocalDateTime {
  int year = 1;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;

  // The smallest moment there is, 0001-01-01 00:00:00; it stands for "no time".
  static LocalDateTime Min() { return {}; }
  // Years 1 to 9999, a month of 1..12 with a day in it, 0..23 h, 0..59 min, 0..59 s.
  bool Valid() const;
  // Seconds since Min(), for a valid moment.
  int64_t ToSeconds() const;
  // The moment SECONDS after Min(); clamped to years 1..9999.
  static LocalDateTime FromSeconds(int64_t seconds);
  LocalDateTime PlusSeconds(int64_t seconds) const { return FromSeconds(ToSeconds() + seconds); }

  // "YYYY-MM-DD HH:MM:SS" (a 'T' may stand for the space); nullopt when it is not
  // that form or names no valid moment.
  static std::optional<LocalDateTime> Parse(std::string_view text);
  std::string ToString() const;

  friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
  friend auto operator<=>(const LocalDateTime& a, const LocalDateTime& b) { return a.ToSeconds() <=> b.ToSeconds(); }
};

// The one clock of the process that gives the local date and time. It reads the
// system's local time until a test or script sets it; a set clock runs on from the
// moment it was given with the frames' unscaled time (a fixed step in headless
// runs), so a run that sets it replays alike. Every new Engine starts it on the
// system's time again. Main thread only.
class Clock {
 public:
  static LocalDateTime Now();
  // From now on the clock reads TIME (Min() for an invalid one), then runs on with the frames.
  static void Set(const LocalDateTime& time);
  // Moves the clock SECONDS forward (back when negative); a clock on the system's
  // time becomes a set one at that moment.
  static void Advance(int64_t seconds);
  // Back to the system's local time.
  static void UseSystem();
  static bool IsSet();
  // Called by the engine once per frame with the frame's unscaled seconds.
  static void Tick(double unscaledSeconds);
};

}  // namespace eng
