#include "game/core/screen_fit.h"

#include <algorithm>

#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"

namespace game {

SHEEP_COMPONENT(ScreenFit, [](eng::TypeBuilder<ScreenFit>& t) { t.Field("referenceSize", &ScreenFit::referenceSize); });

void ScreenFit::Fit() {
  auto* rt = GetComponent<eng::RectTransform>();
  if (!rt || referenceSize.x <= 0 || referenceSize.y <= 0) return;
  const eng::Vec2 screen = eng::Screen::size();
  const float s = std::min({1.0f, screen.x / referenceSize.x, screen.y / referenceSize.y});
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->anchoredPosition = {};
  // Laid out in the screen's size divided by the scale, drawn at the scale: the screen exactly.
  rt->sizeDelta = {screen.x / s - screen.x, screen.y / s - screen.y};
  transform()->SetLocalScale({s, s});
}

}  // namespace game
