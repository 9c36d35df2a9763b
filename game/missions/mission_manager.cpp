#include "game/missions/mission_manager.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"

namespace game {

MissionManager* MissionManager::Instance = nullptr;

int MissionManager::CurrentMission() const {
  if (CurrentChamber < 0 || CurrentChamber >= static_cast<int>(GameStoryLine.size())) return -1;
  return GameStoryLine[CurrentChamber].CurrentMission;
}

int MissionManager::CurrentActiveOBJ() const {
  const int mission = CurrentMission();
  if (mission < 0 || mission >= static_cast<int>(GameStoryLine[CurrentChamber].actionMissions.size())) return -1;
  return GameStoryLine[CurrentChamber].actionMissions[mission].currentActiveOBJ;
}

ActionObject* MissionManager::CurrentStep() {
  return FindStep(GameStoryLine, CurrentChamber, CurrentMission(), CurrentActiveOBJ());
}

void MissionManager::Awake() {
  if (!Instance)
    Instance = this;
  else if (Instance != this)
    eng::Destroy(gameObject());
}

void MissionManager::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

SHEEP_COMPONENT(MissionManager, [](eng::TypeBuilder<MissionManager>& t) {
  t.Field("CurrentChamber", &MissionManager::CurrentChamber);
  t.Field("GameStory", &MissionManager::GameStory);
  t.Field("GameStoryLine", &MissionManager::GameStoryLine);
});

}  // namespace game
