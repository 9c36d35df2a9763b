#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/events/game_event.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"

namespace game {

// The important notices of the HUD ("НЕТ МЕСТА В РЮКЗАКЕ"): on "OnImportantNotification"
// the "message" shows over its backdrop, blinks three times between the two colours
// (0.15 s each) and is hidden again 0.9 s later. A second notice replaces the text at
// once; the notice is hidden when the earlier blinking ends.
class NotificationMessage : public eng::Component {
 public:
  eng::Color TextColor1;
  eng::Color TextColor2;
  eng::Ref<eng::Text> textmessage;
  eng::Ref<eng::Image> canva;

  void ShowMessage(eng::GameEvent& event);

  void Awake() override;
  void OnDestroy() override;

 private:
  eng::Routine workmessage();
};

}  // namespace game
