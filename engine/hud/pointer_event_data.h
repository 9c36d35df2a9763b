#pragma once
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

class GameObject;

enum class PointerButton { Left, Right, Middle };

// What a pointer hook is told (see Component::OnPointerDown and the others).
// Positions are HUD pixels: origin at the bottom left of the screen, y up.
struct PointerEventData {
  static constexpr int kMouseLeft = -1, kMouseRight = -2, kMouseMiddle = -3;

  // The mouse buttons are -1, -2 and -3; touch fingers count up from 0 while they are down.
  int pointerId = kMouseLeft;
  PointerButton button = PointerButton::Left;
  Vec2 position;
  // Movement since this pointer's previous event.
  Vec2 delta;
  // Where the current press began.
  Vec2 pressPosition;
  // The object that took the press (its down or click handler), while the press lasts.
  Ref<GameObject> pointerPress;
  // The object being dragged (its drag handler), from the press until the drag ends.
  Ref<GameObject> pointerDrag;
  // The topmost object under the pointer.
  Ref<GameObject> pointerEnter;
  // A drag has begun and not yet ended.
  bool dragging = false;
};

}  // namespace eng
