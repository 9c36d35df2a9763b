/*
 * Registers CanvasGroup as a component and exposes its three settings as fields under their own
 * names.
 */
#include "engine/hud/canvas_group.h"

#include "engine/data/type_registry.h"

namespace eng {

SHEEP_COMPONENT(CanvasGroup, [](TypeBuilder<CanvasGroup>& t) {
  t.Field("alpha", &CanvasGroup::alpha);
  t.Field("interactable", &CanvasGroup::interactable);
  t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
});

}  // namespace eng
