#include "engine/hud/hud_draw.h"

#include "engine/hud/screen.h"
#include "engine/render/render_device.h"

namespace eng {

Vec2 HudToDevice(Vec2 p) { return {p.x, Screen::size().y - p.y}; }

void DrawHudQuad(RenderDevice& device, const HudMatrix& m, Rect local, const Texture* texture, RectF uv,
                 Color color) {
  if (!(local.width > 0) || !(local.height > 0) || !(color.a > 0)) return;
  if (m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0) {
    Vec2 topLeft = HudToDevice(m.Apply({local.xMin(), local.yMax()}));
    RectF dst{topLeft.x, topLeft.y, local.width * m.a, local.height * m.d};
    if (texture)
      device.DrawTextureRect(*texture, uv, dst, color);
    else
      device.FillRect(dst, color);
    return;
  }
  auto corner = [&](float x, float y, float u, float v) {
    return Vertex{HudToDevice(m.Apply({x, y})), color, {u, v}};
  };
  const Vertex quad[4] = {corner(local.xMin(), local.yMin(), uv.x, uv.y + uv.h),
                          corner(local.xMin(), local.yMax(), uv.x, uv.y),
                          corner(local.xMax(), local.yMax(), uv.x + uv.w, uv.y),
                          corner(local.xMax(), local.yMin(), uv.x + uv.w, uv.y + uv.h)};
  static constexpr int kTriangles[6] = {0, 1, 2, 0, 2, 3};
  device.DrawGeometry(quad, kTriangles, texture);
}

}  // namespace eng
