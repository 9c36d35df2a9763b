#pragma once
#include <SDL.h>

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_control.h"

namespace eng {

// A change of the devices waiting for the next InputSystem::Update: one control
// went down or up, or everything was let go at once (Reset).
struct InputChange {
  enum class Kind { Press, Release, ReleaseAll };
  Kind kind = Kind::Press;
  InputControl control;
};

// The keyboard and the gamepads as the input actions see them. The window's
// event loop feeds SDL events in; tests and scripted runs press and release
// controls directly. A control is held while any source holds it (a button
// pressed on two pads is released when both let go). Every change of a held
// state is queued and reaches the actions at the next InputSystem::Update.
// Main thread only.
class InputDevices {
 public:
  // The one instance of the process.
  static InputDevices& Get();

  InputDevices(const InputDevices&) = delete;
  InputDevices& operator=(const InputDevices&) = delete;

  // Scripted input. Keys must be named ones (InputControl::HasName). The buttons
  // belong to a scripted pad of their own, apart from the real ones.
  void PressKey(SDL_Scancode key);
  void ReleaseKey(SDL_Scancode key);
  void PressButton(SDL_GameControllerButton button);
  void ReleaseButton(SDL_GameControllerButton button);
  // Presses or releases CONTROL, a key or a button of the scripted pad.
  void SetControl(InputControl control, bool down);
  // Moves an axis of the scripted pad to VALUE: -1..1 (clamped), a stick's right and down
  // positive as SDL reports them, a trigger 0..1.
  void SetAxis(SDL_GameControllerAxis axis, float value);

  // Takes one event of the window's loop: keys (repeats ignored; the Android
  // back key SDL_SCANCODE_AC_BACK counts as escape), controller buttons and axes, and
  // controllers plugged in or pulled out (opened and closed here; the app must
  // have initialised SDL_INIT_GAMECONTROLLER). Returns whether the event was
  // input of this layer; pointer, touch and mouse events are not.
  bool HandleEvent(const SDL_Event& event);

  bool IsPressed(InputControl control) const;
  // The left stick of whichever pad pushes it furthest, right and up positive, length at
  // most 1. A push shorter than DEADZONE (0..1) reads as 0 (worn sticks never rest at the
  // centre); beyond it the reading grows from 0 to 1 at the stick's full throw.
  Vec2 LeftStick(float deadZone) const;
  // How many times CONTROL has gone down in this process. Whoever polls once a frame
  // compares it with the count it saw last, so a tap that begins and ends between
  // two frames still counts.
  std::uint32_t Presses(InputControl control) const;
  int GamepadCount() const { return static_cast<int>(pads_.size()); }

  // Lets go of every control and centres every axis, and drops the changes not yet
  // taken: actions in progress are cancelled at the next update. Open gamepads stay open.
  void Reset();
  // Closes the open gamepads (their held buttons are released, their sticks centred). Call before SDL_Quit,
  // which frees them.
  void CloseGamepads();

  // The changes queued since the last call, oldest first (InputSystem::Update takes them).
  std::vector<InputChange> TakeChanges();

 private:
  static constexpr int kScriptedPad = -1;  // SDL's joystick instance ids are never negative

  InputDevices() = default;
  void SetKey(SDL_Scancode key, bool down);
  void SetButton(int pad, int button, bool down);
  void OpenPad(int deviceIndex);
  void ClosePad(int instanceId);

  std::array<bool, SDL_NUM_SCANCODES> keys_{};
  std::array<std::uint32_t, SDL_NUM_SCANCODES> keyPresses_{};
  std::array<std::uint32_t, SDL_CONTROLLER_BUTTON_MAX> buttonPresses_{};
  std::array<std::set<int>, SDL_CONTROLLER_BUTTON_MAX> buttonHolders_;
  std::map<int, SDL_GameController*> pads_;
  std::map<int, std::array<float, SDL_CONTROLLER_AXIS_MAX>> axes_;  // by pad; absent: centred
  std::vector<InputChange> changes_;
};

}  // namespace eng
