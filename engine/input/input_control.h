#pragma once
#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

namespace eng {

// The kinds of device an action can be bound to. Every gamepad counts as "the"
// gamepad: a binding to <Gamepad>/buttonSouth follows the south button of any pad.
enum class InputDeviceKind { Keyboard, Gamepad };

// One key of the keyboard or one button of the gamepad. Keys are SDL scancodes
// (the key's place on the keyboard, whatever the layout), buttons SDL's
// controller buttons (buttonSouth is SDL_CONTROLLER_BUTTON_A).
struct InputControl {
  InputDeviceKind device = InputDeviceKind::Keyboard;
  int code = 0;

  static InputControl Key(SDL_Scancode key) { return {InputDeviceKind::Keyboard, static_cast<int>(key)}; }
  static InputControl Button(SDL_GameControllerButton button) {
    return {InputDeviceKind::Gamepad, static_cast<int>(button)};
  }

  // The control's path, such as "<Keyboard>/numpad4" or "<Gamepad>/buttonWest".
  // Only controls that have a name (HasName) have a path.
  std::string Path() const;
  bool HasName() const;

  // Parses a path as Path() writes it; nothing for an unknown device or control.
  static std::optional<InputControl> FromPath(std::string_view path);

  bool operator==(const InputControl&) const = default;
};

// "<Keyboard>" and "<Gamepad>".
std::string_view DevicePath(InputDeviceKind device);
std::optional<InputDeviceKind> DeviceFromPath(std::string_view path);

}  // namespace eng
