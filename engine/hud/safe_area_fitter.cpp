/*
 * Turns the safe area's pixel edges into anchor fractions of the screen, so a width of 1000 with
 * 50 to 950 safe gives 0.05 to 0.95.
 */
#include "engine/hud/safe_area_fitter.h"

#include "engine/data/type_registry.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"

namespace eng {

SHEEP_COMPONENT(SafeAreaFitter, nullptr);

void SafeAreaFitter::Fit() {
  auto* rt = GetComponent<RectTransform>();
  if (!rt) return;
  Rect safe = Screen::safeArea();
  Vec2 screen = Screen::size();
  rt->anchorMin = {safe.xMin() / screen.x, safe.yMin() / screen.y};
  rt->anchorMax = {safe.xMax() / screen.x, safe.yMax() / screen.y};
  // With both at zero the rectangle is exactly the anchors' span.
  rt->anchoredPosition = {};
  rt->sizeDelta = {};
}

}  // namespace eng
