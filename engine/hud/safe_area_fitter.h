#pragma once
#include "engine/core/component.h"

namespace eng {

// Fits its object's RectTransform to the screen's safe area, out of reach of
// notches and rounded corners. Its parent should span the whole screen (a child of
// a canvas). Refitted when enabled and every frame after the updates.
class SafeAreaFitter final : public Component {
 public:
  void Fit();
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }
};

}  // namespace eng
