/*
 * Registers a graphic's colour and raycast flag as fields, leaving its tint out, and multiplies up
 * the colour that subclasses draw with.
 */
#include "engine/hud/graphic.h"

#include "engine/data/type_registry.h"
#include "engine/hud/hud_tree.h"

namespace eng {

SHEEP_COMPONENT(Graphic, [](TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color);
  t.Field("raycastTarget", &Graphic::raycastTarget);
});

Color Graphic::DrawColor(const HudNode& node) const {
  return {color.r * tint_.r, color.g * tint_.g, color.b * tint_.b, color.a * tint_.a * node.alpha};
}

}  // namespace eng
