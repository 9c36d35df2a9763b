/*
 * Passes pointer presses and releases on to one input control, writing only changes of state.
 */
#include "engine/hud/on_screen_button.h"

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/input/input_devices.h"

namespace eng {

void OnScreenButton::Set(bool down) {
  if (held_ == down) return;
  std::optional<InputControl> control = InputControl::FromPath(controlPath);
  if (!control) {
    Log::Error("on-screen button " + gameObject()->name + ": '" + controlPath + "' is not a control");
    return;
  }
  // Set only after the path has parsed: with a bad path a press logs the error, and its release
  // returns early because held_ is still false.
  held_ = down;
  InputDevices::Get().SetControl(*control, down);
}

void OnScreenButton::OnPointerDown(const PointerEventData&) { Set(true); }
void OnScreenButton::OnPointerUp(const PointerEventData&) { Set(false); }
// A button that goes away while held lets its control go.
void OnScreenButton::OnDisable() { Set(false); }

SHEEP_COMPONENT(OnScreenButton, [](TypeBuilder<OnScreenButton>& t) { t.Field("controlPath", &OnScreenButton::controlPath); });

}  // namespace eng
