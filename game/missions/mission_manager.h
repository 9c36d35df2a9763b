#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/data_asset.h"
#include "engine/events/game_event.h"
#include "game/dialogue/ui_manager.h"
#include "game/missions/chapter.h"
#include "game/missions/mission_status.h"
#include "game/world/game_cell.h"

namespace game {

class PlayerControl;

// The single scene component that plays the story line held in GameStoryLine and
// changes it in place. The first live manager is Instance; a later one removes its own
// object. It briefs the current mission through the dialogue flow when it starts, and
// when a step is done ("OnDeactivateActiveOBJ") either lets the dialogue continue at the
// step's node or activates the next step in the world: story cells unlocked, the mission
// object woken, the mission arrow pointed, the boss started, a camera look run.
class MissionManager : public eng::Component {
 public:
  static MissionManager* Instance;

  int CurrentChamber = 0;
  eng::AssetRef<MissionStatus> GameStory;  // a story-line asset; the game plays GameStoryLine
  std::vector<Chapter> GameStoryLine;
  eng::AssetRef<GameCell> GC;  // the cell table the generator reads, whose story cells steps unlock
  eng::Ref<eng::GameObject> gameChambEnd;
  eng::Ref<eng::GameObject> gameMissFail;
  eng::Ref<eng::GameObject> gameMissTrue;
  eng::Ref<UI_Manager> DialogManager;

  // CurrentMission of chapter CurrentChamber, and currentActiveOBJ of that mission; -1
  // when CurrentChamber or the mission designates none.
  int CurrentMission() const;
  int CurrentActiveOBJ() const;
  // The current step: step CurrentActiveOBJ of mission CurrentMission of chapter
  // CurrentChamber, or null when the story has no such step (the chapter is complete).
  ActionObject* CurrentStep();
  // Mission CurrentMission of chapter CurrentChamber, or null when the chapter is complete.
  Mission* CurrentMissionRecord();

  // Activates step SNUM of the current mission in the world (after a status update).
  void ActivateActivOBJ(int sNum);

  void MissionStart(eng::GameEvent& event);
  void MissionComplete(eng::GameEvent& event);
  void MissionFailed(eng::GameEvent& event);
  void DeactivateActiveOBJ(eng::GameEvent& event);
  void ShowMissionTarget(eng::GameEvent& event);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void CheckLoaded(eng::ReadContext& ctx);

 private:
  void UpdateChapter();
  // The submarine: player, found by its tag when not known yet.
  PlayerControl* Submarine();
  void Brief();
  void Unlock(int cell);
  void PointAt(eng::GameObject& target);
  // Shows PANEL with DESCRIPTION, and TITLE when given.
  static void ShowPanel(eng::GameObject* panel, const std::string* title, const std::string& description);

  eng::Ref<PlayerControl> player;
};

}  // namespace game
