#include "game/missions/mission_manager.h"

#include "engine/core/engine.h"

namespace game {

MissionManager* MissionManager::Instance = nullptr;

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
