#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace game {

// The attempts screen. With no dive left it counts down to the next one, which grows
// back 10 minutes after the stored reference time (two when 20 minutes have passed by
// the time the screen opens), and keeps the play button unpressable meanwhile. The
// stock never stays above 3 here.
class AdvertisingAttempt : public eng::Component {
 public:
  static constexpr int64_t kRefillSeconds = 10 * 60;
  static constexpr int kMaxAttempts = 3;

  eng::Ref<eng::Button> AddAtempt;
  eng::Ref<eng::Button> PlayGame;
  eng::Ref<eng::GameObject> LabelTime;
  eng::Ref<eng::Text> Time;

  // The reference time of the six stored keys; nullopt unless all six hold integers
  // that make a valid date and time.
  static std::optional<eng::LocalDateTime> ReadStoredTime();
  static void StoreTime(const eng::LocalDateTime& time);
  // SECONDS as hours:minutes:seconds of the day, each without its sign: "0:7:5" plain,
  // "00:07:05" padded.
  static std::string FormatSpan(int64_t seconds, bool padded);

  void ShowAdver() {}

  void Start() override;
  void Update() override;

 private:
  int Attempt = 0;
  eng::LocalDateTime Old = eng::LocalDateTime::Min();
  eng::LocalDateTime Current = eng::LocalDateTime::Min();
};

}  // namespace game
