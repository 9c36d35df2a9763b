#pragma once
#include <array>

#include "engine/core/component.h"
#include "engine/hud/hud_matrix.h"
#include "engine/hud/rect.h"

namespace eng {

class GameObject;

// Where a HUD element's own space lies: RECT in that space, and the map from it to
// HUD pixels (origin bottom left, y up).
struct HudPlacement {
  HudMatrix toScreen;
  Rect rect;
};

// The layout rectangle of a HUD element, in pixels, relative to its parent's rectangle.
// The anchors are fractions of the parent's rectangle (0,0 its lower-left corner, 1,1
// its upper-right); equal anchors pin a point, different ones stretch with the parent.
// The element's size is the anchors' span plus sizeDelta; the pivot (a fraction of the
// element's own rectangle) sits at anchoredPosition from the anchors' point (the
// pivot-weighted point of the anchor rectangle). The object's Transform adds its local
// angle (counter-clockwise) and scale about the pivot.
//
// The parent's rectangle is that of the nearest ancestor with a RectTransform; an
// object carrying a Canvas, or one with no such ancestor, lays out in the whole screen,
// or in its safe area for a Canvas that asks for it (a Canvas ignores its own
// RectTransform). Objects between without a RectTransform pass their parent's rectangle
// on. Everything is computed when asked, so a new screen size or a parent's change
// shows at once.
class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The element's rectangle in its own space (the pivot at the origin), unscaled.
  Rect rect() const;
  Vec2 size() const { return rect().size(); }
  HudMatrix localToScreen() const;
  // The bounds of its corners on the screen.
  Rect screenRect() const;
  Vec2 ScreenCenter() const;
  // Lower-left, upper-left, upper-right, lower-right, on the screen.
  std::array<Vec2, 4> ScreenCorners() const;
  // A screen point in the element's own space (the space of rect()).
  Vec2 ScreenToLocal(Vec2 screenPoint) const;
  bool ContainsScreenPoint(Vec2 screenPoint) const;

  // Makes the element SIZE pixels large, keeping its anchors (sizeDelta changes).
  void SetSize(Vec2 size);
  // Re-parents the object; with KEEPSCREENPLACE its pivot stays where it is on the
  // screen and its size stays the same (anchoredPosition and sizeDelta change).
  void SetParent(Transform* parent, bool keepScreenPlace = true);

  // This element laid out in PARENT (its parent's placement).
  HudPlacement PlaceIn(const HudPlacement& parent) const;

  // The placement of OBJECT (see above), and the one its children lay out in.
  static HudPlacement PlacementOf(const GameObject& object);
  // The whole screen, the space of canvases.
  static HudPlacement ScreenPlacement();

 private:
  HudPlacement ParentPlacement() const;
};

}  // namespace eng
