/*
 * Completes steps in two calls, MarkCurrentStepDone and then AnnounceStepDone, so the manager's
 * update finds the flag set.
 */
#include "game/missions/story_step.h"

#include "engine/events/event_bus.h"
#include "game/core/event_names.h"
#include "game/missions/mission_manager.h"

namespace game {

void MarkCurrentStepDone() {
  if (!MissionManager::Instance) return;
  if (ActionObject* step = MissionManager::Instance->CurrentStep()) step->Deactivate = true;
}

bool KillStepNotOpen(const ActionObject* step) {
  // False for a null step, for other kinds of step and without a manager.
  return step && step->WhatToDo == TypeOfAction::Kill && MissionManager::Instance &&
         MissionManager::Instance->CurrentStep() != step;
}

void AnnounceStepDone() {
  if (auto e = eng::EventBus::CreateEvent(Events::OnDeactivateActiveOBJ)) eng::EventBus::Trigger(e->SetBool("gameItems", true));
}

}  // namespace game
