/*
 * Publishes OnMissionStart, which the mission manager answers by briefing the current mission,
 * then hides the panel; a null event or panel skips only its own half.
 */
#include "game/missions/mission_button.h"

#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/core/event_names.h"

namespace game {

void MissionButton::MissionComplete() {
  if (auto e = eng::EventBus::CreateEvent(Events::OnMissionStart)) eng::EventBus::Trigger(*e);
  if (missionInfoPanel) missionInfoPanel->SetActive(false);
}

SHEEP_COMPONENT(MissionButton, [](eng::TypeBuilder<MissionButton>& t) {
  t.Field("missionInfoPanel", &MissionButton::missionInfoPanel);
  t.Method("MissionComplete", &MissionButton::MissionComplete);
});

}  // namespace game
