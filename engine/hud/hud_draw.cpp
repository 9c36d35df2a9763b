/*
 * Draws textured or solid rectangles of HUD elements. Both public overloads end in DrawQuad, a
 * plain texture being wrapped as a region that covers it whole. Upright quads go to the device
 * with UV still relative to the region; for the others the region is trimmed and its UV converted
 * here, before the corners are mapped to the screen.
 */
#include "engine/hud/hud_draw.h"

#include "engine/hud/screen.h"
#include "engine/render/render_device.h"

namespace eng {

Vec2 HudToDevice(Vec2 p) { return {p.x, Screen::size().y - p.y}; }

namespace {

// REGION null draws a solid rectangle.
void DrawQuad(RenderDevice& device, const HudMatrix& m, Rect local, const TextureRegion* region, RectF uv,
              Color color) {
  // Written as negated comparisons so that NaN is turned away as well.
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
    // The part of the region its page keeps, with the rectangle cut to match (texture
    // rows run top down, the rectangle's y up), then its UV within the page.
    const SDL_Rect &all = region->rect, &kept = region->kept;
    // Source spans are in page pixels: a region at x 64, 32 wide, with UV from 0.5 to 1 spans 80
    // to 96. The y span pairs the first texture row with yMax.
    DrawSpan x{all.x + uv.x * all.w, all.x + (uv.x + uv.w) * all.w, local.xMin(), local.xMax()};
    DrawSpan y{all.y + uv.y * all.h, all.y + (uv.y + uv.h) * all.h, local.yMax(), local.yMin()};
    if (!x.CutTo(float(kept.x), float(kept.x + kept.w)) || !y.CutTo(float(kept.y), float(kept.y + kept.h))) return;
    // After the cut y.d1 is the lower edge and y.d0 the upper one, as the span ran downwards.
    local = {x.d0, y.d1, x.d1 - x.d0, y.d0 - y.d1};
    float tw = static_cast<float>(region->texture->Width()), th = static_cast<float>(region->texture->Height());
    uv = {x.s0 / tw, y.s0 / th, (x.s1 - x.s0) / tw, (y.s1 - y.s0) / th};
  }
  auto corner = [&](float x, float y, float u, float v) {
    return Vertex{HudToDevice(m.Apply({x, y})), color, {u, v}};
  };
  // Lower left, upper left, upper right, lower right; the two triangles share the diagonal from
  // corner 0 to corner 2.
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
