/*
 * Draws the label as a single textured quad. Draw turns the alignment into a text style, asks the
 * device's text renderer for a texture of the laid-out text, places that in the element's
 * rectangle and hands it on with the node's colour.
 */
#include "engine/hud/text.h"

#include <algorithm>
#include <cmath>

#include "engine/data/type_registry.h"
#include "engine/hud/hud_draw.h"
#include "engine/hud/hud_tree.h"
#include "engine/render/render_device.h"

namespace eng {

SHEEP_COMPONENT(Text, [](TypeBuilder<Text>& t) {
  t.Base<Graphic>();
  t.Field("text", &Text::text);
  t.Field("fontSize", &Text::fontSize);
  t.Field("alignment", &Text::alignment);
  t.Field("wrap", &Text::wrap);
  t.Field("bold", &Text::bold);
  t.Method("SetText", &Text::SetText);
});

void Text::Draw(RenderDevice& device, const HudNode& node) {
  if (text.empty()) return;
  const Rect& r = node.placement.rect;
  HudMatrix m = node.placement.toScreen;
  int size = std::clamp(fontSize, 1, TextRenderer::kMaxSizePx);
  TextStyle style;
  style.sizePx = size;
  style.bold = bold;
  style.wrap = wrap;
  float fx = HorizontalFraction(alignment), fy = VerticalFractionFromTop(alignment);
  style.align = fx == 0 ? TextAlign::Left : fx < 1 ? TextAlign::Center : TextAlign::Right;
  style.vAlign = fy == 0 ? TextVAlign::Top : fy < 1 ? TextVAlign::Middle : TextVAlign::Bottom;
  // Width 0 goes with wrapping switched off, so a rectangle under one pixel wide asks for 1
  // instead.
  int wrapWidth = wrap ? std::max(1, static_cast<int>(r.width)) : 0;
  const Texture* texture = device.Text().Get(text, size, bold, wrapWidth, style.align, memo_);
  if (!texture) return;
  // The renderer lays text out top down from the rectangle's upper-left corner.
  RectF at = TextRenderer::Place(texture->Size(), RectF{0, 0, r.width, r.height}, style);
  // AT counts down from the top edge and LOCAL up from the bottom: with yMax 50, an offset of 10
  // and a height of 20, the block spans 20 to 40.
  Rect local{r.xMin() + at.x, r.yMax() - at.y - at.h, at.w, at.h};
  // Only an unscaled, unrotated element is snapped, by its left and top edges. M is a copy, so the
  // node's placement stays as it was.
  if (m.b == 0 && m.c == 0 && m.a == 1 && m.d == 1) {
    // Glyphs stay sharp on whole pixels.
    m.tx = std::round(m.tx + local.x) - local.x;
    m.ty = std::round(m.ty + local.yMax()) - local.yMax();
  }
  DrawHudQuad(device, m, local, texture, {0, 0, 1, 1}, DrawColor(node));
}

}  // namespace eng
