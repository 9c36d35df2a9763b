/*
 * Translates between a control, held as a device kind plus an SDL code, and its text path such as
 * "<Keyboard>/numpad4". Two constant tables pair codes with names, and both directions search the
 * same tables, so a path made from a named control reads back as that control. The device kind, or
 * the path's prefix, picks the table. Nothing here changes at run time, so calls need no
 * particular order. Failed lookups come back as null or an empty optional; only Path demands a
 * name.
 */
#include "engine/input/input_control.h"

#include <iterator>

#include "engine/core/check.h"

namespace eng {
namespace {

// A code means something only together with its table: 4 is SDL_SCANCODE_A among the keys but
// SDL_CONTROLLER_BUTTON_BACK among the buttons.
struct Named {
  int code;
  // Points to a string literal, so a pointer handed out by NameOf stays valid for the whole run.
  const char* name;
};

// Key names follow the key's place on a US layout, in lower camel case.
constexpr Named kKeys[] = {
    {SDL_SCANCODE_A, "a"},
    {SDL_SCANCODE_B, "b"},
    {SDL_SCANCODE_C, "c"},
    {SDL_SCANCODE_D, "d"},
    {SDL_SCANCODE_E, "e"},
    {SDL_SCANCODE_F, "f"},
    {SDL_SCANCODE_G, "g"},
    {SDL_SCANCODE_H, "h"},
    {SDL_SCANCODE_I, "i"},
    {SDL_SCANCODE_J, "j"},
    {SDL_SCANCODE_K, "k"},
    {SDL_SCANCODE_L, "l"},
    {SDL_SCANCODE_M, "m"},
    {SDL_SCANCODE_N, "n"},
    {SDL_SCANCODE_O, "o"},
    {SDL_SCANCODE_P, "p"},
    {SDL_SCANCODE_Q, "q"},
    {SDL_SCANCODE_R, "r"},
    {SDL_SCANCODE_S, "s"},
    {SDL_SCANCODE_T, "t"},
    {SDL_SCANCODE_U, "u"},
    {SDL_SCANCODE_V, "v"},
    {SDL_SCANCODE_W, "w"},
    {SDL_SCANCODE_X, "x"},
    {SDL_SCANCODE_Y, "y"},
    {SDL_SCANCODE_Z, "z"},
    {SDL_SCANCODE_1, "digit1"},
    {SDL_SCANCODE_2, "digit2"},
    {SDL_SCANCODE_3, "digit3"},
    {SDL_SCANCODE_4, "digit4"},
    {SDL_SCANCODE_5, "digit5"},
    {SDL_SCANCODE_6, "digit6"},
    {SDL_SCANCODE_7, "digit7"},
    {SDL_SCANCODE_8, "digit8"},
    {SDL_SCANCODE_9, "digit9"},
    {SDL_SCANCODE_0, "digit0"},
    {SDL_SCANCODE_RETURN, "enter"},
    {SDL_SCANCODE_ESCAPE, "escape"},
    {SDL_SCANCODE_BACKSPACE, "backspace"},
    {SDL_SCANCODE_TAB, "tab"},
    {SDL_SCANCODE_SPACE, "space"},
    {SDL_SCANCODE_MINUS, "minus"},
    {SDL_SCANCODE_EQUALS, "equals"},
    {SDL_SCANCODE_LEFTBRACKET, "leftBracket"},
    {SDL_SCANCODE_RIGHTBRACKET, "rightBracket"},
    {SDL_SCANCODE_BACKSLASH, "backslash"},
    {SDL_SCANCODE_NONUSHASH, "nonUsHash"},
    {SDL_SCANCODE_SEMICOLON, "semicolon"},
    {SDL_SCANCODE_APOSTROPHE, "quote"},
    {SDL_SCANCODE_GRAVE, "backquote"},
    {SDL_SCANCODE_COMMA, "comma"},
    {SDL_SCANCODE_PERIOD, "period"},
    {SDL_SCANCODE_SLASH, "slash"},
    {SDL_SCANCODE_NONUSBACKSLASH, "nonUsBackslash"},
    {SDL_SCANCODE_CAPSLOCK, "capsLock"},
    {SDL_SCANCODE_F1, "f1"},
    {SDL_SCANCODE_F2, "f2"},
    {SDL_SCANCODE_F3, "f3"},
    {SDL_SCANCODE_F4, "f4"},
    {SDL_SCANCODE_F5, "f5"},
    {SDL_SCANCODE_F6, "f6"},
    {SDL_SCANCODE_F7, "f7"},
    {SDL_SCANCODE_F8, "f8"},
    {SDL_SCANCODE_F9, "f9"},
    {SDL_SCANCODE_F10, "f10"},
    {SDL_SCANCODE_F11, "f11"},
    {SDL_SCANCODE_F12, "f12"},
    {SDL_SCANCODE_F13, "f13"},
    {SDL_SCANCODE_F14, "f14"},
    {SDL_SCANCODE_F15, "f15"},
    {SDL_SCANCODE_F16, "f16"},
    {SDL_SCANCODE_F17, "f17"},
    {SDL_SCANCODE_F18, "f18"},
    {SDL_SCANCODE_F19, "f19"},
    {SDL_SCANCODE_F20, "f20"},
    {SDL_SCANCODE_F21, "f21"},
    {SDL_SCANCODE_F22, "f22"},
    {SDL_SCANCODE_F23, "f23"},
    {SDL_SCANCODE_F24, "f24"},
    {SDL_SCANCODE_PRINTSCREEN, "printScreen"},
    {SDL_SCANCODE_SCROLLLOCK, "scrollLock"},
    {SDL_SCANCODE_PAUSE, "pause"},
    {SDL_SCANCODE_INSERT, "insert"},
    {SDL_SCANCODE_HOME, "home"},
    {SDL_SCANCODE_PAGEUP, "pageUp"},
    {SDL_SCANCODE_DELETE, "delete"},
    {SDL_SCANCODE_END, "end"},
    {SDL_SCANCODE_PAGEDOWN, "pageDown"},
    {SDL_SCANCODE_RIGHT, "rightArrow"},
    {SDL_SCANCODE_LEFT, "leftArrow"},
    {SDL_SCANCODE_DOWN, "downArrow"},
    {SDL_SCANCODE_UP, "upArrow"},
    {SDL_SCANCODE_NUMLOCKCLEAR, "numLock"},
    {SDL_SCANCODE_KP_DIVIDE, "numpadDivide"},
    {SDL_SCANCODE_KP_MULTIPLY, "numpadMultiply"},
    {SDL_SCANCODE_KP_MINUS, "numpadMinus"},
    {SDL_SCANCODE_KP_PLUS, "numpadPlus"},
    {SDL_SCANCODE_KP_ENTER, "numpadEnter"},
    {SDL_SCANCODE_KP_1, "numpad1"},
    {SDL_SCANCODE_KP_2, "numpad2"},
    {SDL_SCANCODE_KP_3, "numpad3"},
    {SDL_SCANCODE_KP_4, "numpad4"},
    {SDL_SCANCODE_KP_5, "numpad5"},
    {SDL_SCANCODE_KP_6, "numpad6"},
    {SDL_SCANCODE_KP_7, "numpad7"},
    {SDL_SCANCODE_KP_8, "numpad8"},
    {SDL_SCANCODE_KP_9, "numpad9"},
    {SDL_SCANCODE_KP_0, "numpad0"},
    {SDL_SCANCODE_KP_PERIOD, "numpadPeriod"},
    {SDL_SCANCODE_KP_EQUALS, "numpadEquals"},
    {SDL_SCANCODE_APPLICATION, "contextMenu"},
    {SDL_SCANCODE_LCTRL, "leftCtrl"},
    {SDL_SCANCODE_LSHIFT, "leftShift"},
    {SDL_SCANCODE_LALT, "leftAlt"},
    {SDL_SCANCODE_LGUI, "leftMeta"},
    {SDL_SCANCODE_RCTRL, "rightCtrl"},
    {SDL_SCANCODE_RSHIFT, "rightShift"},
    {SDL_SCANCODE_RALT, "rightAlt"},
    {SDL_SCANCODE_RGUI, "rightMeta"},
};

// Face buttons by their place, so one binding serves every make of pad.
constexpr Named kButtons[] = {
    {SDL_CONTROLLER_BUTTON_A, "buttonSouth"},
    {SDL_CONTROLLER_BUTTON_B, "buttonEast"},
    {SDL_CONTROLLER_BUTTON_X, "buttonWest"},
    {SDL_CONTROLLER_BUTTON_Y, "buttonNorth"},
    {SDL_CONTROLLER_BUTTON_BACK, "select"},
    {SDL_CONTROLLER_BUTTON_GUIDE, "guide"},
    {SDL_CONTROLLER_BUTTON_START, "start"},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, "leftStickPress"},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, "rightStickPress"},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "leftShoulder"},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "rightShoulder"},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, "dpad/up"},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "dpad/down"},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "dpad/left"},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "dpad/right"},
    {SDL_CONTROLLER_BUTTON_MISC1, "misc1"},
    {SDL_CONTROLLER_BUTTON_PADDLE1, "paddle1"},
    {SDL_CONTROLLER_BUTTON_PADDLE2, "paddle2"},
    {SDL_CONTROLLER_BUTTON_PADDLE3, "paddle3"},
    {SDL_CONTROLLER_BUTTON_PADDLE4, "paddle4"},
    {SDL_CONTROLLER_BUTTON_TOUCHPAD, "touchpadButton"},
};
// Compares counts only, so it proves its message as long as no button is listed twice. It stops
// the build when the SDL headers define a different number of buttons.
static_assert(std::size(kButtons) == SDL_CONTROLLER_BUTTON_MAX, "every controller button has a name");

// N is deduced from the array, which lets one linear search serve both tables despite their
// different lengths.
template <size_t N>
const char* NameOf(const Named (&table)[N], int code) {
  for (const Named& entry : table)
    if (entry.code == code) return entry.name;
  // Reached for codes without a row, such as SDL_SCANCODE_UNKNOWN; HasName relies on this null.
  return nullptr;
}

// The match is exact and case-sensitive: "leftShift" is found, "LeftShift" is not.
template <size_t N>
std::optional<int> CodeOf(const Named (&table)[N], std::string_view name) {
  for (const Named& entry : table)
    if (name == entry.name) return entry.code;
  // No number could stand for failure here, since 0 is a real code (SDL_CONTROLLER_BUTTON_A).
  // Callers must test the optional, not the value in it.
  return std::nullopt;
}

// Whatever is not the keyboard is looked up as a gamepad button. A new device kind would need its
// own case here, in DevicePath, in DeviceFromPath's list and in FromPath.
const char* ControlName(const InputControl& control) {
  return control.device == InputDeviceKind::Keyboard ? NameOf(kKeys, control.code) : NameOf(kButtons, control.code);
}

}  // namespace

std::string_view DevicePath(InputDeviceKind device) {
  return device == InputDeviceKind::Keyboard ? "<Keyboard>" : "<Gamepad>";
}

// Compares against DevicePath's own strings, so each prefix is spelled in one place. The whole
// text must match, brackets included: "<Gamepad>/start" gives nothing.
std::optional<InputDeviceKind> DeviceFromPath(std::string_view path) {
  for (InputDeviceKind device : {InputDeviceKind::Keyboard, InputDeviceKind::Gamepad})
    if (path == DevicePath(device)) return device;
  return std::nullopt;
}

// The test to make before calling Path on a control whose code may not be in the tables.
bool InputControl::HasName() const { return ControlName(*this) != nullptr; }

std::string InputControl::Path() const {
  const char* name = ControlName(*this);
  // Must come before the concatenation, because appending a null character pointer to a
  // std::string is undefined behaviour.
  SHEEP_CHECK(name, "only named controls have a path");
  return std::string(DevicePath(device)) + "/" + name;
}

std::optional<InputControl> InputControl::FromPath(std::string_view path) {
  // Splits at the first slash, because button names may hold one too: "<Gamepad>/dpad/up" splits
  // at index 9 into "<Gamepad>" and "dpad/up". Searching from the end would break the dpad paths.
  size_t slash = path.find('/');
  // A bare device such as "<Keyboard>" names no control.
  if (slash == std::string_view::npos) return std::nullopt;
  std::optional<InputDeviceKind> device = DeviceFromPath(path.substr(0, slash));
  if (!device) return std::nullopt;
  // With the slash as last character this is an empty view, not an error, and it matches no name.
  std::string_view name = path.substr(slash + 1);
  std::optional<int> code = *device == InputDeviceKind::Keyboard ? CodeOf(kKeys, name) : CodeOf(kButtons, name);
  // Also rejects a name from the other device's table, such as "<Keyboard>/buttonWest".
  if (!code) return std::nullopt;
  return InputControl{*device, *code};
}

}  // namespace eng
