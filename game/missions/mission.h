#pragma once
#include <string>
#include <vector>

#include "engine/data/data_asset.h"
#include "engine/data/record.h"
#include "engine/dialogue/dialogue_tree.h"
#include "game/missions/action_object.h"

namespace game {

// A mission of a chapter: its steps in order, and which of them is current.
struct Mission : eng::Record {
  static constexpr bool kIsRecord = true;

  std::string Name;  // shown when the mission is completed
  int Number = 0;
  std::string Description;
  eng::AssetRef<eng::DialogueTree> currentDialoge;  // the mission's dialogue tree
  int StartNodeDialog = 0;  // where the mission's briefing starts in its dialogue
  bool Completed = false;
  bool Active = false;
  int currentActiveOBJ = 0;
  std::vector<ActionObject> actionOBJ;

  // currentActiveOBJ = the first step not done (the number of steps when all are);
  // Completed = whether all are done. A mission without steps is complete.
  void UpdateStatus();
};

}  // namespace game
