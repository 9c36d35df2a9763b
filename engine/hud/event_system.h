#pragma once
#include <SDL.h>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/hud/pointer_event_data.h"

namespace eng {

// Turns pointer input (the mouse, every touch finger, scripted pointers) into the
// pointer hooks of HUD objects. Positions are HUD pixels: origin at the bottom left
// of the screen, y up. Input is queued as it arrives and delivered in the frame's
// input step, in the order it came (moves of one pointer merge within a frame).
//
// Each pointer id is tracked on its own, so a thumb on the joystick and a finger on
// the fire button act at once. The target of a pointer is the topmost raycast
// target under it (RaycastHud), or else what the world picker names. Per pointer:
//   enter / exit: to the target and each of its ancestors as the pointer comes onto
//     or leaves them (the mouse always; a finger while it is down);
//   down: to the nearest of the target and its ancestors with a down handler; that
//     object (or else the nearest with a click handler) takes the press;
//   up: to the object that took the press, when the pointer is released;
//   click: to the same object, when the release lands on it (its nearest click
//     handler) and no drag began;
//   begin drag: once the pointer has moved dragThresholdPx from where it went down,
//     to the nearest of the target and its ancestors with a drag handler (begin or
//     drag); a press held by another object gets its up at that moment;
//   drag: to that object on every later movement;
//   on release of a drag: drop to the nearest drop handler under the pointer, then
//     end drag to the dragged object.
// A hook goes to every active and enabled component of the object that overrides it.
class EventSystem final : public EngineSystem {
 public:
  // The event system of the running engine.
  static EventSystem& Get();

  float dragThresholdPx = 10;

  // Queued pointer input, for devices, scripts and tests.
  void PointerDown(int pointerId, Vec2 position, PointerButton button = PointerButton::Left);
  void PointerMove(int pointerId, Vec2 position);
  void PointerUp(int pointerId, Vec2 position);
  // Wheel movement, in notches (y up: away from the user).
  void Scroll(Vec2 delta);

  // Takes one event of the window's loop: mouse buttons, motion and wheel (window
  // coordinates scaled to the screen size) and touch fingers (their normalised
  // coordinates times the screen size). Mouse events that SDL makes from touches
  // are ignored, so that a touch does not arrive twice. Returns whether the event
  // became pointer input.
  bool HandleEvent(const SDL_Event& event);

  // Whether a raycast target of the HUD lies under SCREENPOINT.
  bool IsPointerOverHUD(Vec2 screenPoint) const;
  // The same at the current position of POINTERID; false for an unknown pointer.
  bool IsPointerOverHUD(int pointerId) const;

  // The state of one pointer, as of the last input step.
  bool IsPointerHeld(int pointerId) const;
  std::optional<Vec2> PointerPosition(int pointerId) const;

  // The primary pointer (the left mouse button or the first finger), for code that
  // polls each frame: went down or up in this frame's input step, is held now, and
  // where it was last.
  bool PrimaryPressedThisFrame() const { return primaryPressed_; }
  bool PrimaryReleasedThisFrame() const { return primaryReleased_; }
  bool PrimaryHeld() const;
  Vec2 PrimaryPosition() const { return primaryPosition_; }
  // The wheel movement of this frame's input step.
  Vec2 scrollDelta() const { return scrollDelta_; }

  // Names the world object under a screen point, for pointers that hit no HUD
  // element (an empty picker: none).
  using WorldPicker = std::function<GameObject*(Vec2 screenPoint)>;
  void SetWorldPicker(WorldPicker picker) { worldPicker_ = std::move(picker); }

  void Input() override;
  void OnSceneDestroyed(Scene& scene) override;

 private:
  enum class Kind { Down, Move, Up };
  struct Queued {
    Kind kind;
    int pointerId;
    Vec2 position;
    PointerButton button;
  };
  struct Pointer {
    int id = 0;
    PointerButton button = PointerButton::Left;
    bool held = false, dragging = false, eligibleForClick = false, immediateDrag = false;
    bool movedThisFrame = false;
    Vec2 position, delta, pressPosition;
    Ref<GameObject> press, drag, enter;
    std::vector<Ref<GameObject>> hovered;  // the target and its ancestors, deepest first
  };

  GameObject* Pick(Vec2 position) const;
  PointerEventData Data(const Pointer& p) const;
  void Hover(Pointer& p, GameObject* target);
  void Down(Pointer& p, Vec2 position, PointerButton button);
  void Move(Pointer& p, Vec2 position);
  void Up(Pointer& p, Vec2 position);
  void Drag(Pointer& p);
  Vec2 WindowToHud(Uint32 windowId, int x, int y) const;
  int FingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool assign);

  std::vector<Queued> queue_;
  std::map<int, Pointer> pointers_;
  std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
  WorldPicker worldPicker_;
  Vec2 pendingScroll_, scrollDelta_, primaryPosition_;
  bool primaryPressed_ = false, primaryReleased_ = false;
};

}  // namespace eng
