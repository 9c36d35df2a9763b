#pragma once
#include <vector>

#include "engine/core/component.h"

namespace eng {

// The root of a HUD tree: its object and every descendant with a RectTransform are
// laid out in the whole screen and drawn over the world, canvas by canvas in
// ascending sortingOrder (equal orders in the order the canvases were enabled).
// A Canvas further down a canvas's tree starts a layer of its own with its own order.
class Canvas final : public Component {
 public:
  int sortingOrder = 0;
  // Its children lay out in the screen's safe area (out of reach of notches and rounded
  // corners) instead of the whole screen.
  bool safeArea = false;

  void OnEnable() override;
  void OnDisable() override;

  // The enabled canvases of active objects, bottom layer first.
  static std::vector<Canvas*> InDrawingOrder();
  // The same into OUT, whose capacity is kept (for every frame's drawing).
  static void InDrawingOrder(std::vector<Canvas*>& out);
};

}  // namespace eng
