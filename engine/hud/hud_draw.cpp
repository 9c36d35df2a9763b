#include "engine/hud/hud_draw.h"

#include "engine/hud/screen.h"
#include "engine/render/render_device.h"

namespace eng {

Vec2 HudToDevice(Vec2 p) { return {p.x, Screen::size().y - p.y}; }

namespace {

// REGION null draws a solid rectangle.
void DrawQuad(RenderDevice& device, const HudMatrix& m, Rect local, const TextureRegion* region, RectF uv,
              Color color) {
  if (!(local.width > 0) || !(local.height > 0) || !(color.a > 0)) return;
  if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
    Vec2 topLeft = HudToDevice(m.Apply({local.xMin(), local.yMax()}));
    RectF dst{topLeft.x, topLeft.y, local.width * m.a, local.height * m.d};
    if (region)
      device.DrawRegionRect(*region, uv, dst, color);
    else
      device.FillRect(dst, color);
    return;
  }
  if (region) {
    // The region's UV within its page.
    float tw = static_cast<float>(region->texture->Width()), th = static_cast<float>(region->texture->Height());
    uv = {(region->rect.x + uv.x * region->rect.w) / tw, (region->rect.y + uv.y * region->rect.h) / th,
          uv.w * region->rect.w / tw, uv.h * region->rect.h / th};
  }
  auto corner = [&](float x, float y, float u, float v) {
    return Vertex{HudToDevice(m.Apply({x, y})), color, {u, v}};
  };
  const Vertex quad[4] = {corner(local.xMin(), local.yMin(), uv.x, uv.y + uv.h),
                          corner(local.xMin(), local.yMax(), uv.x, uv.y),
                          corner(local.xMax(), local.yMax(), uv.x + uv.w, uv.y),
                          corner(local.xMax(), local.yMin(), uv.x + uv.w, uv.y + uv.h)};
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(quad, kTriangles, region ? region->texture : nullptr);
}

}  // namespace

void DrawHudQuad(RenderDevice& device, const HudMatrix& m, Rect local, const Texture* texture, RectF uv,
                 Color color) {
  if (!texture) return DrawQuad(device, m, local, nullptr, uv, color);
  if (!texture->Valid()) return;
  TextureRegion whole = TextureRegion::Whole(*texture);
  DrawQuad(device, m, local, &whole, uv, color);
}

void DrawHudQuad(RenderDevice& device, const HudMatrix& m, Rect local, const TextureRegion& region, RectF uv,
                 Color color) {
  if (region.Valid()) DrawQuad(device, m, local, &region, uv, color);
}

}  // namespace eng
