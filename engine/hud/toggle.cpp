/*
 * Keeps the state in isOn and mirrors it into the graphic. A click goes through SetIsOn, which
 * stores and shows the new state before it runs the calls, so they already find it in place.
 */
#include "engine/hud/toggle.h"

#include "engine/data/type_registry.h"
#include "engine/hud/graphic.h"

namespace eng {

SHEEP_COMPONENT(Toggle, [](TypeBuilder<Toggle>& t) {
  t.Base<Selectable>();
  t.Field("isOn", &Toggle::isOn);
  t.Field("graphic", &Toggle::graphic);
  t.Field("onValueChanged", &Toggle::onValueChanged);
  t.Method("SetIsOn", &Toggle::SetIsOn);
});

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
  if (isOn == on) return;
  SetIsOnWithoutNotify(on);
  Json value = on;
  InvokeCalls(onValueChanged, &value);
}

void Toggle::OnPointerClick(const PointerEventData& e) {
  if (e.button == PointerButton::Left && IsInteractable()) SetIsOn(!isOn);
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowGraphic();
}

void Toggle::LateUpdate() {
  Selectable::LateUpdate();
  // Picks up a direct write to isOn, which by itself leaves the graphic unchanged.
  ShowGraphic();
}

}  // namespace eng
