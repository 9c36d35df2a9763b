#pragma once
#include <optional>

#include "engine/core/component.h"
#include "engine/hud/drag_without_threshold.h"
#include "engine/hud/pointer_event_data.h"

namespace eng {

class RectTransform;

// An on-screen stick. It sits on the background element (a RectTransform with a
// raycast-target Image, sized as a large touch target, about an eighth of the
// screen height or more) whose child HANDLE shows the stick. A pointer that goes
// down on it takes it and the input follows that pointer at once, relative to the
// background's centre in units of its half size, clamped to length 1; the handle
// moves with it up to HANDLERANGE half sizes away. Letting go returns it to the
// centre. Inputs shorter than DEADZONE (0..1) read as 0. Other pointers are ignored
// while one holds it.
class Joystick final : public Component, public DragWithoutThreshold {
 public:
  Ref<RectTransform> handle;
  float handleRange = 1;
  float deadZone = 0;

  // In -1..1: right and up are positive.
  float Horizontal() const { return Value().x; }
  float Vertical() const { return Value().y; }
  // The input in use: the value set here, else the scripted one, else the pointer's.
  Vec2 Value() const;
  bool Held() const { return pointer_.has_value(); }

  // Overrides the pointer with VALUE (clamped to length 1) until ClearInput.
  void SetInput(Vec2 value);
  void ClearInput() { override_.reset(); }
  // Every joystick reads VALUE while it is set (scripted runs); nullopt lets go.
  static void SetScriptedInput(std::optional<Vec2> value);

  void OnPointerDown(const PointerEventData& e) override;
  void OnDrag(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void Follow(Vec2 screenPoint);

  Vec2 input_;
  std::optional<Vec2> override_;
  std::optional<int> pointer_;
};

}  // namespace eng
