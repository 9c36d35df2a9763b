/*
 * Draws the element as a single quad, a tinted picture or a plain colour. The rectangle is first
 * fitted to the picture's aspect ratio, then it and the texture coordinates are cut by the same
 * share.
 */
#include "engine/hud/image.h"

#include "engine/data/type_registry.h"
#include "engine/hud/hud_draw.h"
#include "engine/hud/hud_tree.h"
#include "engine/render/render_device.h"

namespace eng {

SHEEP_COMPONENT(Image, [](TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite);
  t.Field("fillMethod", &Image::fillMethod);
  t.Field("fillOrigin", &Image::fillOrigin);
  t.Field("fillAmount", &Image::fillAmount);
  t.Field("preserveAspect", &Image::preserveAspect);
});

void Image::Draw(RenderDevice& device, const HudNode& node) {
  Rect r = node.placement.rect;
  const HudMatrix& m = node.placement.toScreen;
  if (preserveAspect && sprite) {
    Vec2 natural = device.Textures().NaturalSize(sprite.path);
    if (natural.x > 0 && natural.y > 0 && r.width > 0 && r.height > 0) {
      // The smaller ratio keeps both sides inside: a 100 by 50 picture in a 200 by 200 rectangle
      // gets min(2, 4) = 2 and becomes 200 by 100.
      float k = std::min(r.width / natural.x, r.height / natural.y);
      Vec2 fitted = natural * k;
      Vec2 c = r.center();
      r = {c.x - fitted.x * 0.5f, c.y - fitted.y * 0.5f, fitted.x, fitted.y};
    }
  }
  float amount = Mathf::Clamp01(fillAmount);
  if (amount <= 0) return;
  RectF uv{0, 0, 1, 1};
  Rect part = r;
  bool far = fillOrigin == 1;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = r.width * amount;
    if (far) part.x = r.xMax() - part.width;
    // At amount 0.25 from the right, a rectangle 200 wide keeps its last 50 and uv starts at 0.75,
    // so the picture is cut, not squeezed.
    uv = {far ? 1 - amount : 0, 0, amount, 1};
  } else {
    part.height = r.height * amount;
    if (far) part.y = r.yMax() - part.height;
    // Texture rows run top down: the bottom of the picture is the end of its rows.
    uv = {0, far ? 0 : 1 - amount, 1, amount};
  }
  if (!sprite) {
    DrawHudQuad(device, m, part, nullptr, uv, DrawColor(node));
    return;
  }
  // Measured on the whole r, not on part, so a changing fillAmount does not change the size asked
  // of the texture cache.
  float widthPx = m.ApplyVector({r.width, 0}).Length();
  float heightPx = m.ApplyVector({0, r.height}).Length();
  DrawHudQuad(device, m, part, device.Textures().GetRegion(sprite.path, widthPx, heightPx, region_), uv, DrawColor(node));
}

}  // namespace eng
