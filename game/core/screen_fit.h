#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// A menu laid out for one screen size keeps that layout on a smaller screen: its
// RectTransform (a child of a canvas, spanning the screen) takes the whole screen at
// referenceSize scaled down uniformly until it fits, so that nothing of the menu
// overlaps or leaves the screen. Screens at least as large see it at its own size.
class ScreenFit : public eng::Component {
 public:
  eng::Vec2 referenceSize{1280, 720};

  void Fit();
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace game
