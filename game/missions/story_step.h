#pragma once

namespace game {

struct ActionObject;

// Whether STEP is a Kill step that is not the story's current one: a work piece hit then
// must not complete whatever step is open instead.
bool KillStepNotOpen(const ActionObject* step);

// Marks the current step of the story (the mission manager's) done; nothing when there
// is no manager or its chapter has no open step.
void MarkCurrentStepDone();
// Tells the story that a step was done in the world: "OnDeactivateActiveOBJ" with
// "gameItems" = true.
void AnnounceStepDone();

}  // namespace game
