#pragma once
#include <vector>

#include "engine/data/persistent_call.h"
#include "engine/hud/selectable.h"

namespace eng {

class Graphic;

// An on/off HUD switch: a left click while interactable flips it. GRAPHIC (a
// checkmark, may be null) is enabled exactly while it is on. ONVALUECHANGED runs
// with the new state (a bool) whenever SetIsOn or a click changes it.
class Toggle final : public Selectable {
 public:
  // Writing it directly changes the state without running onValueChanged.
  bool isOn = false;
  Ref<Graphic> graphic;
  std::vector<PersistentCall> onValueChanged;

  // Sets the state; runs onValueChanged when it changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const PointerEventData& e) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowGraphic();
};

}  // namespace eng
