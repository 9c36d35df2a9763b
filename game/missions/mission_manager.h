#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "game/missions/chapter.h"
#include "game/missions/mission_status.h"

namespace game {

// The single scene component that holds the story line the dive plays and changes in
// place. The first live manager is Instance; a later one removes its own object.
class MissionManager : public eng::Component {
 public:
  static MissionManager* Instance;

  int CurrentChamber = 0;
  eng::AssetRef<MissionStatus> GameStory;  // a story-line asset; the game plays GameStoryLine
  std::vector<Chapter> GameStoryLine;

  // CurrentMission of chapter CurrentChamber, and currentActiveOBJ of that mission; -1
  // when CurrentChamber or the mission designates none.
  int CurrentMission() const;
  int CurrentActiveOBJ() const;
  // The current step: step CurrentActiveOBJ of mission CurrentMission of chapter
  // CurrentChamber, or null when the story has no such step (the chapter is complete).
  ActionObject* CurrentStep();

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace game
