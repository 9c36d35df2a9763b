/*
 * Advances a chapter past its finished missions and looks up single steps by index. Chapter
 * progress rests on Mission::UpdateStatus, which in turn reads the steps' done flags.
 */
#include "game/missions/chapter.h"

#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"

namespace game {

void Chapter::UpdateStatus() {
  for (CurrentMission = 0;; ++CurrentMission) {
    if (CurrentMission >= static_cast<int>(actionMissions.size())) {
      Completed = true;
      return;
    }
    Mission& mission = actionMissions[CurrentMission];
    // Passing over missions already marked keeps their event from being published again. With
    // mission 0 marked earlier and mission 1 just finished, one event goes out and the walk stops
    // at an open mission 2.
    if (mission.Completed) continue;
    mission.UpdateStatus();
    if (!mission.Completed) {
      Completed = false;
      return;
    }
    if (auto e = eng::EventBus::CreateEvent("OnMissionComplete")) eng::EventBus::Trigger(*e);
  }
}

ActionObject* FindStep(std::vector<Chapter>& story, int chamber, int mission, int activeOBJ) {
  if (chamber < 0 || chamber >= static_cast<int>(story.size())) return nullptr;
  auto& missions = story[chamber].actionMissions;
  if (mission < 0 || mission >= static_cast<int>(missions.size())) return nullptr;
  auto& steps = missions[mission].actionOBJ;
  if (activeOBJ < 0 || activeOBJ >= static_cast<int>(steps.size())) return nullptr;
  // Points into the story's own vectors, so it must not be kept across a change to their size.
  return &steps[activeOBJ];
}

SHEEP_RECORD(Chapter, [](eng::TypeBuilder<Chapter>& t) {
  t.Field("ChName", &Chapter::ChName);
  t.Field("ChDescription", &Chapter::ChDescription);
  t.Field("Completed", &Chapter::Completed);
  t.Field("CurrentMission", &Chapter::CurrentMission);
  t.Field("actionMissions", &Chapter::actionMissions);
});

}  // namespace game
