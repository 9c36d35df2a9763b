/*
 * Keeps one held-or-released state for keys and pad buttons, fed both by SDL events and by
 * scripted calls. Both routes meet in SetKey and SetButton, which compare with the state before,
 * count a new press and queue a change for TakeChanges to hand over. Axis values skip the queue:
 * they sit in axes_ until LeftStick reads them. Button holders, axes and open pads are keyed by
 * SDL's joystick instance id, with kScriptedPad for scripted input, so ClosePad can take back
 * whatever one pad still holds.
 */
#include "engine/input/input_devices.h"

#include <algorithm>
#include <string>

#include "engine/core/check.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"

namespace eng {

InputDevices& InputDevices::Get() {
  static InputDevices instance;
  return instance;
}

void InputDevices::PressKey(SDL_Scancode key) {
  SHEEP_CHECK(InputControl::Key(key).HasName(), "scripted keys must have a control name");
  SetKey(key, true);
}

void InputDevices::ReleaseKey(SDL_Scancode key) {
  SHEEP_CHECK(InputControl::Key(key).HasName(), "scripted keys must have a control name");
  SetKey(key, false);
}

void InputDevices::PressButton(SDL_GameControllerButton button) { SetButton(kScriptedPad, button, true); }
void InputDevices::ReleaseButton(SDL_GameControllerButton button) { SetButton(kScriptedPad, button, false); }

void InputDevices::SetControl(InputControl control, bool down) {
  if (control.device == InputDeviceKind::Keyboard) {
    auto key = static_cast<SDL_Scancode>(control.code);
    down ? PressKey(key) : ReleaseKey(key);
  } else {
    auto button = static_cast<SDL_GameControllerButton>(control.code);
    down ? PressButton(button) : ReleaseButton(button);
  }
}

void InputDevices::SetAxis(SDL_GameControllerAxis axis, float value) {
  // The enum is signed and SDL's invalid axis is -1, so both ends are checked before it indexes
  // the array.
  if (axis < 0 || axis >= SDL_CONTROLLER_AXIS_MAX) return;
  // The first write for a pad creates its entry with every axis at 0, so the axes not yet set read
  // as centred.
  axes_[kScriptedPad][axis] = std::clamp(value, -1.0f, 1.0f);
}

Vec2 InputDevices::LeftStick(float deadZone) const {
  Vec2 furthest;
  for (const auto& [pad, axes] : axes_) {
    Vec2 v{axes[SDL_CONTROLLER_AXIS_LEFTX], -axes[SDL_CONTROLLER_AXIS_LEFTY]};
    if (v.SqrLength() > furthest.SqrLength()) furthest = v;
  }
  float length = furthest.Length();
  if (length <= deadZone || length == 0) return {};
  // With a dead zone of 0.2, a push of 0.6 gives (0.6 - 0.2) / (1 - 0.2) = 0.5. A diagonal such as
  // (1, 1) is longer than 1 and is capped here. The return then gives the vector this length and
  // keeps its direction.
  float scaled = std::min(1.0f, (length - deadZone) / (1 - deadZone));
  return furthest * (scaled / length);
}

bool InputDevices::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      // A repeat still counts as handled, but must not reach the state or the press count.
      if (event.key.repeat) return true;
      SDL_Scancode key = event.key.keysym.scancode;
      if (key == SDL_SCANCODE_AC_BACK) key = SDL_SCANCODE_ESCAPE;
      // Media and other keys without a name cannot be bound: leave them out of the state.
      if (key < 0 || key >= SDL_NUM_SCANCODES || !InputControl::Key(key).HasName()) return false;
      SetKey(key, event.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return false;
      SetButton(event.cbutton.which, event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
      // SDL's range is -32768..32767: both ends read as a full push.
      axes_[event.caxis.which][event.caxis.axis] = std::max(-1.0f, event.caxis.value / 32767.0f);
      return true;
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(event.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(event.cdevice.which);
      return true;
    default:
      return false;
  }
}

bool InputDevices::IsPressed(InputControl control) const {
  if (control.device == InputDeviceKind::Keyboard)
    return control.code >= 0 && control.code < SDL_NUM_SCANCODES && keys_[control.code];
  return control.code >= 0 && control.code < SDL_CONTROLLER_BUTTON_MAX && !buttonHolders_[control.code].empty();
}

std::uint32_t InputDevices::Presses(InputControl control) const {
  if (control.device == InputDeviceKind::Keyboard)
    return control.code >= 0 && control.code < SDL_NUM_SCANCODES ? keyPresses_[control.code] : 0;
  return control.code >= 0 && control.code < SDL_CONTROLLER_BUTTON_MAX ? buttonPresses_[control.code] : 0;
}

namespace {
// The callback fetches the instance through Get(), which builds it on first use, so it needs no
// place in the order of static initialisation.
const bool registered [[maybe_unused]] = ProcessState::Register("input devices", [] { InputDevices::Get().Reset(); });
}  // namespace

// The press counts are kept, so whoever compares them with an earlier count sees no false press. A
// button still held down physically reads as released; letting it go later finds no holder and
// queues nothing.
void InputDevices::Reset() {
  keys_.fill(false);
  for (auto& holders : buttonHolders_) holders.clear();
  axes_.clear();
  changes_.clear();
  changes_.push_back({InputChange::Kind::ReleaseAll, {}});
}

void InputDevices::CloseGamepads() {
  while (!pads_.empty()) ClosePad(pads_.begin()->first);
}

// The swap leaves the queue empty, so changes made while the caller works through the result wait
// for the next call.
std::vector<InputChange> InputDevices::TakeChanges() {
  std::vector<InputChange> taken;
  taken.swap(changes_);
  return taken;
}

void InputDevices::SetKey(SDL_Scancode key, bool down) {
  // Setting a key to the state it already has must neither count as a press nor queue a change.
  if (keys_[key] == down) return;
  keys_[key] = down;
  if (down) ++keyPresses_[key];
  changes_.push_back({down ? InputChange::Kind::Press : InputChange::Kind::Release, InputControl::Key(key)});
}

void InputDevices::SetButton(int pad, int button, bool down) {
  std::set<int>& holders = buttonHolders_[button];
  bool wasHeld = !holders.empty();
  if (down)
    holders.insert(pad);
  else
    holders.erase(pad);
  // Only the step between no holder and some holder is a change. If pads 0 and 1 both press a
  // button, the first press is queued and the second is not; when pad 0 lets go the button stays
  // held, and pad 1 letting go queues the release.
  if (wasHeld == !holders.empty()) return;
  if (down) ++buttonPresses_[button];
  changes_.push_back({down ? InputChange::Kind::Press : InputChange::Kind::Release,
                      InputControl::Button(static_cast<SDL_GameControllerButton>(button))});
}

void InputDevices::OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
  if (!pad) {
    Log::Warning(std::string("Gamepad could not be opened: ") + SDL_GetError());
    return;
  }
  // The device index is good only for opening. Later button, axis and removal events carry the
  // instance id, so that is the key.
  int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  // SDL reports pads present at start-up once more; opening again only adds a reference.
  if (pads_.count(id)) {
    SDL_GameControllerClose(pad);
    return;
  }
  pads_[id] = pad;
  const char* name = SDL_GameControllerName(pad);
  Log::Info(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
}

// An id that is not open is ignored, as a removal event may follow CloseGamepads. The buttons go
// through SetButton so that their releases are queued, and one held by another pad as well stays
// held.
void InputDevices::ClosePad(int instanceId) {
  auto found = pads_.find(instanceId);
  if (found == pads_.end()) return;
  for (int button = 0; button < SDL_CONTROLLER_BUTTON_MAX; ++button) SetButton(instanceId, button, false);
  axes_.erase(instanceId);
  SDL_GameControllerClose(found->second);
  pads_.erase(found);
  Log::Info("Gamepad disconnected");
}

}  // namespace eng
