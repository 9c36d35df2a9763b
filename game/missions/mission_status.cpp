/*
 * Registers the story line asset type and its field under the name GameStoryLine.
 */
#include "game/missions/mission_status.h"

#include "engine/data/type_registry.h"

namespace game {

SHEEP_DATA_ASSET(MissionStatus, [](eng::TypeBuilder<MissionStatus>& t) {
  t.Field("GameStoryLine", &MissionStatus::GameStoryLine);
});

}  // namespace game
