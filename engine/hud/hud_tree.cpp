/*
 * Works out what a HUD element inherits from the objects above it, and finds the element under a
 * point. CanvasNode gathers the groups of the canvas and its ancestors once; ChildNode then
 * derives each level from its parent's node alone. RaycastHud runs the same walk as drawing, so
 * what is hit agrees with the drawing order.
 */
#include "engine/hud/hud_tree.h"

#include "engine/hud/canvas_group.h"
#include "engine/hud/graphic.h"

namespace eng {
namespace {

// Alphas multiply, so two groups of 0.5 leave 0.25. The flags can only go from true to false: a
// group further down cannot restore what one above took away.
void ApplyGroups(HudNode& node, const GameObject* object) {
  for (const auto& c : object->components()) {
    if (typeid(*c) != typeid(CanvasGroup)) continue;
    auto* group = static_cast<CanvasGroup*>(c.get());
    if (!group->isActiveAndEnabled()) continue;
    node.alpha *= group->alpha;
    node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
    node.interactable = node.interactable && group->interactable;
  }
}

}  // namespace

HudNode CanvasNode(const Canvas& canvas) {
  HudNode node;
  node.object = canvas.gameObject();
  node.placement = RectTransform::ScreenPlacement();
  for (const GameObject* o = node.object; o; o = o->Parent()) ApplyGroups(node, o);
  return node;
}

HudNode ChildNode(const HudNode& parent, GameObject* child) {
  HudNode node = parent;
  node.object = child;
  if (const auto* rt = FinalComponent<RectTransform>(*child)) node.placement = rt->PlaceIn(parent.placement);
  ApplyGroups(node, child);
  return node;
}

GameObject* RaycastHud(Vec2 point) {
  GameObject* hit = nullptr;
  for (Canvas* canvas : Canvas::InDrawingOrder()) {
    WalkCanvas(*canvas, [&](const HudNode& node) {
      if (!node.blocksRaycasts || !node.object->GetComponent<RectTransform>()) return;
      const HudMatrix& m = node.placement.toScreen;
      // A matrix without an inverse, as from a zero scale, makes the element impossible to hit.
      if (!m.IsInvertible() || !node.placement.rect.Contains(m.Inverse().Apply(point))) return;
      for (const auto& c : node.object->components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (g && g->raycastTarget && g->isActiveAndEnabled()) {
          // Later nodes lie over earlier ones, so a later hit replaces this one; the return ends
          // only this visit, not the walk.
          hit = node.object;
          return;
        }
      }
    });
  }
  return hit;
}

bool GroupsAllowInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    for (const auto& c : o->components()) {
      auto* group = dynamic_cast<CanvasGroup*>(c.get());
      if (group && group->isActiveAndEnabled() && !group->interactable) return false;
    }
  }
  return true;
}

}  // namespace eng
