#pragma once
#include <string>
#include <vector>

#include "engine/data/record.h"
#include "game/missions/mission.h"

namespace game {

// A chapter of the story: its missions in order, and which of them is current.
struct Chapter : eng::Record {
  static constexpr bool kIsRecord = true;

  std::string ChName;
  std::string ChDescription;
  bool Completed = false;
  int CurrentMission = 0;
  std::vector<Mission> actionMissions;

  // Walks the missions from the first: completed ones are passed over, the first
  // incomplete one is updated and, when it has just become complete, "OnMissionComplete"
  // is published (CurrentMission still on it during delivery) and the walk goes on.
  // CurrentMission ends on the first incomplete mission, or the number of missions
  // with Completed set.
  void UpdateStatus();
};

// Step ACTIVEOBJ of mission MISSION of chapter CHAMBER of STORY, or null when the three
// indices do not designate one.
ActionObject* FindStep(std::vector<Chapter>& story, int chamber, int mission, int activeOBJ);

}  // namespace game
