/*
 * Turns a pointer's place on the background into a stick vector and moves the handle to match.
 * Pointer events write input_, Value picks one of the three sources, and LateUpdate places the
 * handle from Value, so set and scripted inputs move it too. pointer_ names the pointer holding
 * the stick.
 */
#include "engine/hud/joystick.h"

#include "engine/core/process_state.h"
#include "engine/data/type_registry.h"
#include "engine/hud/rect_transform.h"

namespace eng {

SHEEP_COMPONENT(Joystick, [](TypeBuilder<Joystick>& t) {
  t.Field("handle", &Joystick::handle);
  t.Field("handleRange", &Joystick::handleRange);
  t.Field("deadZone", &Joystick::deadZone);
});

namespace {

std::optional<Vec2>& Scripted() {
  static std::optional<Vec2> value;
  return value;
}

const bool registered [[maybe_unused]] = ProcessState::Register("scripted joystick", [] { Scripted().reset(); });

// (3, 4) has length 5 and becomes (0.6, 0.8). Shorter vectors pass unchanged, so zero is never
// divided by its length.
Vec2 ClampLength(Vec2 v) {
  float length = v.Length();
  return length > 1 ? v / length : v;
}

}  // namespace

void Joystick::SetScriptedInput(std::optional<Vec2> value) {
  Scripted() = value ? std::optional<Vec2>(ClampLength(*value)) : std::nullopt;
}

Vec2 Joystick::Value() const {
  if (override_) return *override_;
  if (Scripted()) return *Scripted();
  return input_;
}

void Joystick::SetInput(Vec2 value) { override_ = ClampLength(value); }

void Joystick::Follow(Vec2 screenPoint) {
  const auto* background = GetComponent<RectTransform>();
  if (!background) return;
  Rect r = background->rect();
  Vec2 half = r.size() * 0.5f;
  // Written as a negated test so that a NaN size is turned away along with zero and negative ones.
  if (!(half.x > 0) || !(half.y > 0)) return;
  Vec2 offset = background->ScreenToLocal(screenPoint) - r.center();
  Vec2 v = ClampLength({offset.x / half.x, offset.y / half.y});
  // The rest of the range is not rescaled: with a dead zone of 0.2, length 0.1 reads as 0 but 0.3
  // stays 0.3.
  input_ = v.Length() < deadZone ? Vec2{} : v;
}

void Joystick::OnPointerDown(const PointerEventData& e) {
  if (pointer_) return;
  pointer_ = e.pointerId;
  Follow(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
  if (pointer_ == e.pointerId) Follow(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
  if (pointer_ != e.pointerId) return;
  pointer_.reset();
  input_ = {};
}

// Were pointer_ kept, OnPointerDown would go on refusing new presses. A value from SetInput
// survives this.
void Joystick::OnDisable() {
  pointer_.reset();
  input_ = {};
  if (RectTransform* h = handle.Get()) h->anchoredPosition = {};
}

void Joystick::LateUpdate() {
  RectTransform* h = handle.Get();
  const auto* background = GetComponent<RectTransform>();
  if (!h || !background) return;
  Vec2 half = background->rect().size() * 0.5f;
  Vec2 v = Value();
  h->anchoredPosition = Vec2{v.x * half.x, v.y * half.y} * handleRange;
}

}  // namespace eng
