/*
 * Registers Button with its onClick calls and a Press method, and turns left clicks into Press
 * while it is interactable.
 */
#include "engine/hud/button.h"

#include "engine/data/type_registry.h"

namespace eng {

SHEEP_COMPONENT(Button, [](TypeBuilder<Button>& t) {
  t.Base<Selectable>();
  t.Field("onClick", &Button::onClick);
  t.Method("Press", &Button::Press);
});

void Button::OnPointerClick(const PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) Press();
}

}  // namespace eng
