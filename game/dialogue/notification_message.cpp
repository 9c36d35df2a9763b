/*
 * Shows a blinking notice whenever the event bus reports an important notification. ShowMessage
 * fills in and reveals the text and backdrop, then the workmessage coroutine blinks and hides
 * them.
 */
#include "game/dialogue/notification_message.h"

#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"

namespace game {

SHEEP_COMPONENT(NotificationMessage, [](eng::TypeBuilder<NotificationMessage>& t) {
  t.Field("TextColor1", &NotificationMessage::TextColor1);
  t.Field("TextColor2", &NotificationMessage::TextColor2);
  t.Field("textmessage", &NotificationMessage::textmessage);
  t.Field("canva", &NotificationMessage::canva);
});

void NotificationMessage::Awake() {
  eng::EventBus::Subscribe(Events::OnImportantNotification, this, &NotificationMessage::ShowMessage, 100);
}

void NotificationMessage::OnDestroy() {
  // Names the same event, object and method as the subscription, so the bus does not keep calling
  // a destroyed component.
  eng::EventBus::Unsubscribe(Events::OnImportantNotification, this, &NotificationMessage::ShowMessage);
}

void NotificationMessage::ShowMessage(eng::GameEvent& event) {
  // Both parts are needed; otherwise the notice is dropped.
  if (!textmessage || !canva) return;
  textmessage->gameObject()->SetActive(true);
  canva->SetEnabled(true);
  textmessage->text = event.GetString("message");
  StartCoroutine("workmessage", workmessage());
}

eng::Routine NotificationMessage::workmessage() {
  for (int i = 0; i < 3; ++i) {
    // The references are tested again after each wait, since the objects may go away meanwhile.
    if (textmessage) textmessage->color = TextColor1;
    co_await eng::Wait(0.15);
    if (textmessage) textmessage->color = TextColor2;
    co_await eng::Wait(0.15);
  }
  if (canva) canva->SetEnabled(false);
  if (textmessage) textmessage->gameObject()->SetActive(false);
}

}  // namespace game
