/*
 * Refills the stock of attempts from the clock. Start settles what has grown back since the stored
 * time and, if nothing is left, shows the countdown and locks the play button; Update then counts
 * down and grants one attempt when the wait is over. Both compare Old, the reference time, with
 * Current, which is now less the refill time: an attempt is due once Old is earlier than Current.
 */
#include "game/attempts/advertising_attempt.h"

#include <cstdio>

#include "engine/data/type_registry.h"
#include "engine/hud/button.h"
#include "engine/hud/text.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"

namespace game {
namespace {

int64_t SecondsBetween(const eng::LocalDateTime& from, const eng::LocalDateTime& to) {
  return to.ToSeconds() - from.ToSeconds();
}

}  // namespace

std::optional<eng::LocalDateTime> AdvertisingAttempt::ReadStoredTime() {
  const eng::Settings& store = eng::Settings::Get();
  std::optional<int> y = store.FindInt(StoredKeys::Year), mo = store.FindInt(StoredKeys::Month),
                     d = store.FindInt(StoredKeys::Day), h = store.FindInt(StoredKeys::Hours),
                     mi = store.FindInt(StoredKeys::Minutes), s = store.FindInt(StoredKeys::Secondes);
  // One missing or non-integer part voids the whole time, so parts are never mixed with defaults.
  if (!y || !mo || !d || !h || !mi || !s) return std::nullopt;
  eng::LocalDateTime t{*y, *mo, *d, *h, *mi, *s};
  if (!t.Valid()) return std::nullopt;
  return t;
}

void AdvertisingAttempt::StoreTime(const eng::LocalDateTime& t) {
  eng::Settings& store = eng::Settings::Get();
  store.SetInt(StoredKeys::Year, t.year);
  store.SetInt(StoredKeys::Month, t.month);
  store.SetInt(StoredKeys::Day, t.day);
  store.SetInt(StoredKeys::Hours, t.hour);
  store.SetInt(StoredKeys::Minutes, t.minute);
  store.SetInt(StoredKeys::Secondes, t.second);
}

// Whole days drop out: 90000 seconds is 25 hours and gives "1:0:0" plain. A span of -425 gives
// "0:7:5".
std::string AdvertisingAttempt::FormatSpan(int64_t seconds, bool padded) {
  int64_t a = seconds < 0 ? -seconds : seconds;
  long long h = a / 3600 % 24, m = a / 60 % 60, s = a % 60;
  char buf[32];
  std::snprintf(buf, sizeof buf, padded ? "%02lld:%02lld:%02lld" : "%lld:%lld:%lld", h, m, s);
  return buf;
}

void AdvertisingAttempt::Start() {
  const eng::LocalDateTime now = eng::Clock::Now();
  int stock = ManagerGame::GetAttempt();
  if (stock < 0) {
    // Only a damaged store holds a negative stock: count it as none left.
    stock = 0;
    ManagerGame::SetAttempt(stock);
  }
  if (stock == 0)
    if (std::optional<eng::LocalDateTime> stored = ReadStoredTime()) {
      Old = *stored;
      Current = now.PlusSeconds(-kRefillSeconds);
      if (Old < Current) {
        // The bounds are strict: a reference 25 minutes old gives two attempts, 12 minutes or
        // exactly 20 gives one, exactly 10 none yet.
        stock += Old < now.PlusSeconds(-2 * kRefillSeconds) ? 2 : 1;
        ManagerGame::SetAttempt(stock);
        Old = now;
        StoreTime(Old);
      }
    }
  if (stock == 0) {
    if (eng::GameObject* panel = LabelTime.Get()) panel->SetActive(true);
    // Old is still Min when no valid time was read, so a full wait starts now. A time that was
    // read is kept, and reopening the screen does not restart the wait.
    if (Old == eng::LocalDateTime::Min()) {
      Old = now;
      StoreTime(Old);
    }
    Current = now.PlusSeconds(-kRefillSeconds);
    if (eng::Button* play = PlayGame.Get()) play->interactable = false;
    if (eng::Text* label = Time.Get()) label->SetText(FormatSpan(SecondsBetween(Old, Current), false));
  }
  // Caps a larger stored stock as well: 5 is written back as 3.
  if (stock > kMaxAttempts) {
    stock = kMaxAttempts;
    ManagerGame::SetAttempt(stock);
  }
  Attempt = stock;
}

void AdvertisingAttempt::Update() {
  if (Attempt > 0) return;
  Current = eng::Clock::Now().PlusSeconds(-kRefillSeconds);
  // The span is negative while waiting, and its dropped sign leaves the time to go: 175 seconds
  // after Old it is 175 - 600 = -425, shown as "00:07:05".
  if (eng::Text* label = Time.Get()) label->SetText(FormatSpan(SecondsBetween(Old, Current), true));
  if (Old < Current) {
    if (eng::GameObject* panel = LabelTime.Get()) panel->SetActive(false);
    int stock = ManagerGame::GetAttempt();
    if (stock < kMaxAttempts) ManagerGame::SetAttempt(++stock);
    // A positive Attempt makes later calls return at once, so one wait grants one attempt.
    Attempt = stock;
    if (eng::Button* play = PlayGame.Get()) play->interactable = true;
  }
}

SHEEP_COMPONENT(AdvertisingAttempt, [](eng::TypeBuilder<AdvertisingAttempt>& t) {
  t.Field("AddAtempt", &AdvertisingAttempt::AddAtempt);
  t.Field("PlayGame", &AdvertisingAttempt::PlayGame);
  t.Field("LabelTime", &AdvertisingAttempt::LabelTime);
  t.Field("Time", &AdvertisingAttempt::Time);
  t.Method("ShowAdver", &AdvertisingAttempt::ShowAdver);
});

}  // namespace game
