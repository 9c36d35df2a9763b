/*
 * Switches a HUD element between its authored layout and a narrow one. Awake must save the
 * authored values before Place first overwrites them.
 */
#include "game/dialogue/narrow_placement.h"

#include "engine/data/type_registry.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"

namespace game {

SHEEP_COMPONENT(NarrowPlacement, [](eng::TypeBuilder<NarrowPlacement>& t) {
  t.Field("maxWidth", &NarrowPlacement::maxWidth);
  t.Field("anchorMin", &NarrowPlacement::anchorMin);
  t.Field("anchorMax", &NarrowPlacement::anchorMax);
  t.Field("pivot", &NarrowPlacement::pivot);
  t.Field("anchoredPosition", &NarrowPlacement::anchoredPosition);
  t.Field("sizeDelta", &NarrowPlacement::sizeDelta);
});

void NarrowPlacement::Awake() {
  if (auto* rt = GetComponent<eng::RectTransform>())
    authored_ = {rt->anchorMin, rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta};
}

void NarrowPlacement::Place() {
  auto* rt = GetComponent<eng::RectTransform>();
  if (!rt) return;
  // The comparison is strict: at maxWidth 1240, a safe area of 1239 is narrow and one of 1240 is
  // not.
  const bool narrow = eng::Screen::safeArea().width < maxWidth;
  // Writes only on a change of state. narrow_ starts false, matching the authored layout, so a
  // wide screen leaves the RectTransform untouched at first.
  if (narrow == narrow_) return;
  narrow_ = narrow;
  const Layout l = narrow ? Layout{anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta} : authored_;
  rt->anchorMin = l.anchorMin;
  rt->anchorMax = l.anchorMax;
  rt->pivot = l.pivot;
  rt->anchoredPosition = l.anchoredPosition;
  rt->sizeDelta = l.sizeDelta;
}

}  // namespace game
