#pragma once

namespace game {

// Marks the current step of the story (the mission manager's) done; nothing when there
// is no manager or its chapter has no open step.
void MarkCurrentStepDone();
// Tells the story that a step was done in the world: "OnDeactivateActiveOBJ" with
// "gameItems" = true.
void AnnounceStepDone();

}  // namespace game
