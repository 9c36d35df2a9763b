#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <tuple>

#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_device.h"

namespace eng {

Vec2 SpriteRenderer::DrawnSize() const {
  Vec2 art = sprite.worldSize();
  if (size.x > 0 && size.y > 0) return size;
  if (!(art.x > 0) || !(art.y > 0)) return {};
  if (size.x > 0) return {size.x, size.x * art.y / art.x};
  if (size.y > 0) return {size.y * art.x / art.y, size.y};
  return art;
}

void SpriteRenderer::Draw(RenderDevice& device, const CameraView& view) {
  if (!sprite) return;
  Vec2 s = DrawnSize();
  if (!(s.x > 0) || !(s.y > 0)) return;
  const Transform* t = transform();
  Vec2 scale = t->lossyScale();
  float fx = flipX ? -1.0f : 1.0f, fy = flipY ? -1.0f : 1.0f;
  Vec2 localCenter{(0.5f - pivot.x) * s.x * fx, (0.5f - pivot.y) * s.y * fy};
  // Most sprites are centred on their object, whose world position is kept.
  Vec3 center = localCenter.x == 0 && localCenter.y == 0 ? t->position() : t->TransformPoint(localCenter);
  Vec2 at = view.ToPixel(center.xy());
  Vec2 sizePx{s.x * std::fabs(scale.x) * view.pixelsPerUnit, s.y * std::fabs(scale.y) * view.pixelsPerUnit};
  if (!view.Touches(at, 0.5f * sizePx.Length())) return;
  // The texture is mirrored in its own axes before it is turned, as the scale is
  // applied before the rotation.
  bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
  float angle = -t->angle();
  // A sprite much larger than the screen (a backdrop, the sky) is cut to its visible
  // part first: renderers misbehave with quads tens of thousands of pixels across.
  float limit = 4.0f * static_cast<float>(std::max(view.screen.width, view.screen.height));
  if ((sizePx.x > limit || sizePx.y > limit) && std::fabs(std::remainder(angle, 360.0f)) < 0.01f) {
    RectF full{at.x - sizePx.x * 0.5f, at.y - sizePx.y * 0.5f, sizePx.x, sizePx.y};
    float x0 = std::max(full.x, 0.0f), y0 = std::max(full.y, 0.0f);
    float x1 = std::min(full.x + full.w, static_cast<float>(view.screen.width));
    float y1 = std::min(full.y + full.h, static_cast<float>(view.screen.height));
    if (x1 <= x0 || y1 <= y0) return;
    float u0 = (x0 - full.x) / full.w, u1 = (x1 - full.x) / full.w;
    float v0 = (y0 - full.y) / full.h, v1 = (y1 - full.y) / full.h;
    if (mirrorX) std::tie(u0, u1) = std::pair{1 - u1, 1 - u0};
    if (mirrorY) std::tie(v0, v1) = std::pair{1 - v1, 1 - v0};
    Vec2 rasterPx{std::min(sizePx.x, limit), std::min(sizePx.y, limit)};
    TextureRegion region = device.Textures().GetRegion(sprite.path(), rasterPx.x, rasterPx.y);
    SetBatchKey(region.page);
    device.DrawRegionRect(region, {u0, v0, u1 - u0, v1 - v0}, {x0, y0, x1 - x0, y1 - y0}, color);
    return;
  }
  TextureRegion region = device.Textures().GetRegion(sprite.path(), sizePx.x, sizePx.y, region_);
  SetBatchKey(region.page);
  device.DrawRegion(region, at, sizePx, angle, mirrorX, mirrorY, color);
}

SHEEP_COMPONENT(SpriteRenderer, [](TypeBuilder<SpriteRenderer>& t) {
  t.Base<Renderer>();
  t.Field("sprite", &SpriteRenderer::sprite);
  t.Field("size", &SpriteRenderer::size);
  t.Field("pivot", &SpriteRenderer::pivot);
  t.Field("flipX", &SpriteRenderer::flipX);
  t.Field("flipY", &SpriteRenderer::flipY);
  t.Field("color", &SpriteRenderer::color);
});

}  // namespace eng
