#pragma once
#include <vector>

#include "engine/data/persistent_call.h"
#include "engine/hud/selectable.h"

namespace eng {

// A pressable HUD element: a left click (down and up on it) while it is
// interactable runs onClick.
class Button final : public Selectable {
 public:
  std::vector<PersistentCall> onClick;

  // Runs onClick as a click would, interactable or not.
  void Press() { InvokeCalls(onClick); }

  void OnPointerClick(const PointerEventData& e) override;
};

}  // namespace eng
