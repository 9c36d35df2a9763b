#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The button of the mission information panel: starts the current mission's briefing.
class MissionButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> missionInfoPanel;

  // Publishes "OnMissionStart" and hides the panel.
  void MissionComplete();
};

}  // namespace game
