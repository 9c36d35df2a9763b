#pragma once
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/hud/canvas.h"
#include "engine/hud/rect_transform.h"

namespace eng {

// One object of a canvas's tree as the walk finds it, with everything inherited
// from above: its placement, the canvas groups' alpha product, and whether the
// groups let it be hit and used.
struct HudNode {
  GameObject* object = nullptr;
  HudPlacement placement;
  float alpha = 1;
  bool blocksRaycasts = true;
  bool interactable = true;
};

// The node of CANVAS's own object, under the canvas groups of its ancestors too.
HudNode CanvasNode(const Canvas& canvas);
// The node of CHILD, a child of PARENT's object.
HudNode ChildNode(const HudNode& parent, GameObject* child);

// The component of the final type T on OBJECT, or null: GetComponent by a compare of
// types instead of a dynamic_cast, as the HUD's walks ask for every component of
// every element every frame.
template <class T>
T* FinalComponent(const GameObject& object) {
  static_assert(std::is_final_v<T>, "only a final type is matched by its exact type");
  for (const auto& c : object.components())
    if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
  return nullptr;
}

// Visits the canvas's object and its active descendants in drawing order (parents
// before children, siblings in order), leaving out the trees of nested canvases,
// which are layers of their own. Do not change the hierarchy from VISIT.
template <class Visit>
void WalkCanvas(const Canvas& canvas, Visit&& visit) {
  struct Walker {
    Visit& visit;
    void Down(const HudNode& node) {
      visit(node);
      for (int i = 0, n = node.object->ChildCount(); i < n; ++i) {
        GameObject* child = node.object->Child(i);
        if (!child->activeSelf() || child->IsMarkedForDestroy() || FinalComponent<Canvas>(*child)) continue;
        Down(ChildNode(node, child));
      }
    }
  };
  Walker{visit}.Down(CanvasNode(canvas));
}

// The topmost raycast target under POINT (HUD pixels) over every canvas: the
// object of an enabled Graphic with raycastTarget whose rectangle holds the point
// and that no canvas group keeps from being hit. Null when there is none.
GameObject* RaycastHud(Vec2 point);

// Whether every enabled canvas group on OBJECT and above it is interactable.
bool GroupsAllowInteraction(const GameObject& object);

}  // namespace eng
