/*
 * Keeps one list of enabled canvases for the whole process, added to and removed from as they
 * switch on and off, and copies it out sorted for drawing.
 */
#include "engine/hud/canvas.h"

#include <algorithm>

#include "engine/data/type_registry.h"

namespace eng {

SHEEP_COMPONENT(Canvas, [](TypeBuilder<Canvas>& t) {
  t.Field("sortingOrder", &Canvas::sortingOrder);
  t.Field("safeArea", &Canvas::safeArea);
});

namespace {

// Allocated once and never freed, so a canvas disabled during process exit still finds the list.
std::vector<Ref<Canvas>>& Enabled() {
  static auto* list = new std::vector<Ref<Canvas>>();
  return *list;
}

}  // namespace

void Canvas::OnEnable() { Enabled().push_back(this); }

void Canvas::OnDisable() {
  auto& list = Enabled();
  // Also sweeps out references to canvases that no longer exist.
  list.erase(std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; }),
             list.end());
}

std::vector<Canvas*> Canvas::InDrawingOrder() {
  std::vector<Canvas*> out;
  InDrawingOrder(out);
  return out;
}

// The result holds raw pointers, good only while those canvases live.
void Canvas::InDrawingOrder(std::vector<Canvas*>& out) {
  out.clear();
  for (const Ref<Canvas>& c : Enabled())
    if (Canvas* canvas = c.Get()) out.push_back(canvas);
  // An insertion sort keeps equal orders as enabled and allocates nothing, unlike
  // std::stable_sort; there are a few canvases.
  for (size_t i = 1; i < out.size(); ++i)
    for (size_t j = i; j > 0 && out[j]->sortingOrder < out[j - 1]->sortingOrder; --j) std::swap(out[j], out[j - 1]);
}

}  // namespace eng
