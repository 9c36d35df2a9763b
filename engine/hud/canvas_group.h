#pragma once
#include "engine/core/component.h"

namespace eng {

// Settings for a whole HUD subtree (its object and descendants), combined with
// every enabled group above it: ALPHA multiplies into everything drawn; with
// INTERACTABLE false no button or toggle inside reacts; with BLOCKSRAYCASTS false
// nothing inside is hit by the pointer, which reaches whatever lies beneath
// (a dragged element switches it off so that the drop lands under it).
class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace eng
