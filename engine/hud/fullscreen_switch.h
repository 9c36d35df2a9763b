#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {

class Toggle;

// Full screen or a window, from a HUD toggle (on: full screen): bind the toggle's
// onValueChanged to SetFullscreen. The toggle shows the window's mode whenever it is
// enabled and follows it when another way (F11) changes it. The choice is stored
// (WindowSettings) and used at the next start.
class FullscreenSwitch : public Component {
 public:
  Ref<Toggle> toggle;

  void SetFullscreen(bool on);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  void ShowMode();
};

}  // namespace eng
