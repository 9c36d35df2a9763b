/*
 * Works out where a HUD element lies from its anchors, pivot, offsets and parent. A placement is a
 * rectangle in local coordinates plus the matrix that takes them to the screen. PlaceIn computes
 * one level, and PlacementOf climbs to the nearest canvas or the root and applies PlaceIn on the
 * way back. No result is stored, so each query sees the current fields but pays for the climb.
 * SetSize and SetParent solve the same equations backwards.
 */
#include "engine/hud/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/hud/canvas.h"
#include "engine/hud/screen.h"

namespace eng {

SHEEP_COMPONENT(RectTransform, [](TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin);
  t.Field("anchorMax", &RectTransform::anchorMax);
  t.Field("pivot", &RectTransform::pivot);
  t.Field("anchoredPosition", &RectTransform::anchoredPosition);
  t.Field("sizeDelta", &RectTransform::sizeDelta);
});

namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }

}  // namespace

HudPlacement RectTransform::ScreenPlacement() { return {HudMatrix{}, Rect{0, 0, Screen::size().x, Screen::size().y}}; }

namespace {

HudPlacement CanvasPlacement(const Canvas& canvas) {
  return canvas.safeArea ? HudPlacement{HudMatrix{}, Screen::safeArea()} : RectTransform::ScreenPlacement();
}

}  // namespace

HudPlacement RectTransform::PlacementOf(const GameObject& object) {
  // A canvas ends the climb: its own anchors and the objects above it do not affect the placement.
  if (const Canvas* canvas = object.GetComponent<Canvas>()) return CanvasPlacement(*canvas);
  GameObject* parent = object.Parent();
  HudPlacement outer = parent ? PlacementOf(*parent) : ScreenPlacement();
  const RectTransform* rt = object.GetComponent<RectTransform>();
  return rt ? rt->PlaceIn(outer) : outer;
}

HudPlacement RectTransform::ParentPlacement() const {
  GameObject* parent = gameObject()->Parent();
  return parent ? PlacementOf(*parent) : ScreenPlacement();
}

HudPlacement RectTransform::PlaceIn(const HudPlacement& parent) const {
  const Rect& p = parent.rect;
  // In a parent from x 0 to 400, anchors 0.25 and 0.75 give lo 100 and span 200. A sizeDelta of
  // -20 makes the width 180, and pivot 0.5 with offset 10 puts the pivot at 210.
  Vec2 lo = p.min() + Mul(anchorMin, p.size());
  Vec2 hi = p.min() + Mul(anchorMax, p.size());
  Vec2 span = hi - lo;
  Vec2 size = span + sizeDelta;
  Vec2 pivotAt = lo + Mul(span, pivot) + anchoredPosition;
  const Transform* t = transform();
  HudMatrix local = HudMatrix::Translation(pivotAt) * HudMatrix::RotationScale(t->localAngle(), t->localScale());
  // The pivot is the local origin, so rotation and scale act about it: width 180 with pivot 0.5
  // runs from -90 to 90.
  return {parent.toScreen * local, Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}};
}

Rect RectTransform::rect() const {
  if (const Canvas* canvas = gameObject()->GetComponent<Canvas>()) return CanvasPlacement(*canvas).rect;
  return PlaceIn(ParentPlacement()).rect;
}

HudMatrix RectTransform::localToScreen() const { return PlacementOf(*gameObject()).toScreen; }

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  HudPlacement at = PlacementOf(*gameObject());
  const Rect& r = at.rect;
  return {at.toScreen.Apply({r.xMin(), r.yMin()}), at.toScreen.Apply({r.xMin(), r.yMax()}),
          at.toScreen.Apply({r.xMax(), r.yMax()}), at.toScreen.Apply({r.xMax(), r.yMin()})};
}

Rect RectTransform::screenRect() const {
  std::array<Vec2, 4> c = ScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  // Rotation can make any corner the lowest, so all are compared; the result is the bounding box,
  // which may be larger than the element.
  for (Vec2 p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return Rect::MinMax(lo, hi);
}

Vec2 RectTransform::ScreenCenter() const {
  HudPlacement at = PlacementOf(*gameObject());
  return at.toScreen.Apply(at.rect.center());
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
  HudMatrix m = localToScreen();
  // Without an inverse the answer is (0, 0), which is also the pivot's local point.
  return m.IsInvertible() ? m.Inverse().Apply(screenPoint) : Vec2{};
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPoint) const {
  HudPlacement at = PlacementOf(*gameObject());
  return at.toScreen.IsInvertible() && at.rect.Contains(at.toScreen.Inverse().Apply(screenPoint));
}

void RectTransform::SetSize(Vec2 size) {
  Vec2 parentSize = ParentPlacement().rect.size();
  // PlaceIn's size solved for sizeDelta: with anchors 0 and 1 in a parent 400 wide, a width of 300
  // gives -100.
  sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

void RectTransform::SetParent(Transform* parent, bool keepScreenPlace) {
  if (!keepScreenPlace) {
    transform()->SetParent(parent, false);
    return;
  }
  // Taken before the parent changes, since PlacementOf follows the current hierarchy. The size
  // kept is in local units, before any scale.
  HudPlacement before = PlacementOf(*gameObject());
  Vec2 pivotOnScreen = before.toScreen.Apply({0, 0});
  Vec2 size = before.rect.size();
  transform()->SetParent(parent, false);
  HudPlacement outer = ParentPlacement();
  // By now the new parent is set; only the offsets stay as they were.
  if (!outer.toScreen.IsInvertible()) return;
  Vec2 pivotAt = outer.toScreen.Inverse().Apply(pivotOnScreen);
  const Rect& p = outer.rect;
  Vec2 lo = p.min() + Mul(anchorMin, p.size());
  Vec2 span = Mul(anchorMax - anchorMin, p.size());
  // PlaceIn solved for the offset: with lo 100, span 200, pivot 0.5 and the pivot to stay at 210,
  // it is 10.
  anchoredPosition = pivotAt - lo - Mul(span, pivot);
  sizeDelta = size - span;
}

}  // namespace eng
