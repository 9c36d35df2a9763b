/*
 * Registers the nine call lists under their own names with the type registry; each list is run by
 * the class's hook of the same name, so a new hook needs an entry here too.
 */
#include "engine/hud/event_trigger.h"

#include "engine/data/type_registry.h"

namespace eng {

SHEEP_COMPONENT(EventTrigger, [](TypeBuilder<EventTrigger>& t) {
  t.Field("onPointerEnter", &EventTrigger::onPointerEnter);
  t.Field("onPointerExit", &EventTrigger::onPointerExit);
  t.Field("onPointerDown", &EventTrigger::onPointerDown);
  t.Field("onPointerUp", &EventTrigger::onPointerUp);
  t.Field("onPointerClick", &EventTrigger::onPointerClick);
  t.Field("onBeginDrag", &EventTrigger::onBeginDrag);
  t.Field("onDrag", &EventTrigger::onDrag);
  t.Field("onDrop", &EventTrigger::onDrop);
  t.Field("onEndDrag", &EventTrigger::onEndDrag);
});

}  // namespace eng
