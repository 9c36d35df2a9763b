#include "engine/hud/canvas.h"

#include <algorithm>

#include "engine/data/type_registry.h"

namespace eng {

SHEEP_COMPONENT(Canvas, [](TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("safeArea", &Canvas::safeArea);
});

namespace {

std::vector<Ref<Canvas>>& Enabled() {
  static auto* list = new std::vector<Ref<Canvas>>();
  return *list;
}

}  // namespace

void Canvas::OnEnable() { Enabled().push_back(this); }

void Canvas::OnDisable() {
  auto& list = Enabled();
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
             list.end());
}

std::vector<Canvas*> Canvas::InDrawingOrder() {
  std::vector<Canvas*> out;
  for (const Ref<Canvas>& c : Enabled())
    if (Canvas* canvas = c.Get()) out.push_back(canvas);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return out;
}

}  // namespace eng
