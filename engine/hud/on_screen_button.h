#pragma once
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/input/input_control.h"

namespace eng {

// A HUD element that holds a key or gamepad button down while a finger (or the mouse)
// presses it, so that on-screen buttons drive the same input actions as the keyboard.
// controlPath is a control such as "<Gamepad>/buttonWest" or "<Keyboard>/numpad4".
class OnScreenButton : public Component {
 public:
  std::string controlPath;

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;

 private:
  void Set(bool down);
  bool held_ = false;
};

}  // namespace eng
