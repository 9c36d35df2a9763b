/*
 * Keeps the player inside a trigger area: leaving it starts a series of warnings that ends in
 * death, and coming back stops the series.
 */
#include "game/missions/mission1.h"

#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/core/tags.h"
#include "game/submarine/player_control.h"

namespace game {

void Mission1::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->CompareTag(Tags::Player)) return;
  pl = other->gameObject()->GetComponentInParent<PlayerControl>();
  if (pl) pl->missionTarget = nullptr;
  StopCoroutine("PlayerEscaped");
}

void Mission1::OnTriggerExit2D(eng::Collider2D* other) {
  if (other && other->CompareTag(Tags::Player)) StartCoroutine("PlayerEscaped", PlayerEscaped());
}

eng::Routine Mission1::PlayerEscaped() {
  for (int i = 0; i < kWarnings; ++i) {
    if (auto e = eng::EventBus::CreateEvent(Events::OnImportantNotification)) eng::EventBus::Trigger(e->SetString("message", kWarning));
    // The wait follows the last warning too, so death comes kWarnings times kBetweenWarnings
    // seconds after leaving.
    co_await eng::Wait(kBetweenWarnings);
  }
  if (pl) pl->Die();
}

SHEEP_COMPONENT(Mission1, nullptr);

}  // namespace game
