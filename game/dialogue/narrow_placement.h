#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// Another place for a HUD element on narrow screens (4:3 tablets and windows), where the
// bottom strip between the controls leaves no room for a line of speech: while the screen's
// safe area is less than maxWidth pixels wide, the element's RectTransform takes these
// anchors, pivot, position and size; on a wider screen its authored ones come back. Checked
// when the element is shown and after every frame while it is, so a resized window follows.
class NarrowPlacement : public eng::Component {
 public:
  float maxWidth = 1240;
  eng::Vec2 anchorMin{0.5f, 0.5f};
  eng::Vec2 anchorMax{0.5f, 0.5f};
  eng::Vec2 pivot{0.5f, 0.5f};
  eng::Vec2 anchoredPosition;
  eng::Vec2 sizeDelta{100, 100};

  // Puts the element where the current screen wants it.
  void Place();

  void Awake() override;
  void OnEnable() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  struct Layout {
    eng::Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  Layout authored_{};
  bool narrow_ = false;
};

}  // namespace game
