#include "engine/render/sprite_renderer.h"

#include <cmath>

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
  Vec2 at = view.ToPixel(t->TransformPoint(localCenter).xy());
  Vec2 sizePx{s.x * std::fabs(scale.x) * view.pixelsPerUnit, s.y * std::fabs(scale.y) * view.pixelsPerUnit};
  if (!view.Touches(at, 0.5f * sizePx.Length())) return;
  // The texture is mirrored in its own axes before it is turned, as the scale is
  // applied before the rotation.
  bool mirrorX = flipX != (scale.x < 0), mirrorY = flipY != (scale.y < 0);
  const Texture& texture = device.Textures().Get(sprite.path(), sizePx.x, sizePx.y);
  device.DrawTexture(texture, at, sizePx, -t->angle(), mirrorX, mirrorY, color);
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
