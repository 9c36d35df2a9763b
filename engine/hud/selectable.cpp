/*
 * Remembers the mouse's hover and the pointer that pressed, and derives the tint from them and
 * from IsInteractable. The pointer callbacks change that state and tint at once; LateUpdate tints
 * again every frame, so a change of interactable, a colour or a group shows without a pointer
 * event.
 */
#include "engine/hud/selectable.h"

#include "engine/data/type_registry.h"
#include "engine/hud/graphic.h"
#include "engine/hud/hud_tree.h"

namespace eng {

SHEEP_COMPONENT(Selectable, [](TypeBuilder<Selectable>& t) {
  t.Field("interactable", &Selectable::interactable);
  t.Field("targetGraphic", &Selectable::targetGraphic);
  t.Field("normalColor", &Selectable::normalColor);
  t.Field("highlightedColor", &Selectable::highlightedColor);
  t.Field("pressedColor", &Selectable::pressedColor);
  t.Field("disabledColor", &Selectable::disabledColor);
});

bool Selectable::IsInteractable() const { return interactable && GroupsAllowInteraction(*gameObject()); }

Graphic* Selectable::TargetGraphic() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::ApplyTint() {
  Graphic* g = TargetGraphic();
  if (!g) return;
  // The order is the priority: not interactable hides a press, and a press hides the hover.
  if (!IsInteractable())
    g->SetTint(disabledColor);
  else if (IsPressed())
    g->SetTint(pressedColor);
  else if (hoveredBy_ > 0)
    g->SetTint(highlightedColor);
  else
    g->SetTint(normalColor);
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
  // Only the mouse hovers without pressing; a finger lights the button by its press.
  if (e.pointerId == PointerEventData::kMouseLeft) ++hoveredBy_;
  ApplyTint();
}

void Selectable::OnPointerExit(const PointerEventData& e) {
  // OnDisable may have zeroed the count between an enter and its exit.
  if (e.pointerId == PointerEventData::kMouseLeft && hoveredBy_ > 0) --hoveredBy_;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData& e) {
  // The first left press owns the state; a second finger neither replaces it nor, on lifting, ends
  // it.
  if (e.button == PointerButton::Left && !pressedBy_ && IsInteractable()) pressedBy_ = e.pointerId;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData& e) {
  if (pressedBy_ == e.pointerId) pressedBy_.reset();
  ApplyTint();
}

void Selectable::OnEnable() { ApplyTint(); }

void Selectable::OnDisable() {
  hoveredBy_ = 0;
  pressedBy_.reset();
  if (Graphic* g = TargetGraphic()) g->SetTint({});
}

void Selectable::LateUpdate() { ApplyTint(); }

}  // namespace eng
