/*
 * Keeps a list of points and draws it as separate straight segments, one device call each. The
 * points are turned into pixels anew at every draw, so a change to them or to the object shows at
 * the next one.
 */
#include "engine/render/line_renderer.h"
#include "engine/core/check.h"


#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera_view.h"
#include "engine/render/render_device.h"

namespace eng {

void LineRenderer::SetPositionCount(int count) {
  SHEEP_CHECK(count >= 0, "a line cannot have a negative number of points");
  positions.resize(static_cast<size_t>(count));
}

void LineRenderer::SetPosition(int index, Vec3 point) {
  SHEEP_CHECK(index >= 0 && index < positionCount(), "line point index out of range");
  positions[static_cast<size_t>(index)] = point;
}

Vec3 LineRenderer::GetPosition(int index) const {
  SHEEP_CHECK(index >= 0 && index < positionCount(), "line point index out of range");
  return positions[static_cast<size_t>(index)];
}

void LineRenderer::Draw(RenderDevice& device, const CameraView& view) {
  // Also turns away a width that is not a number, for which the comparison is false.
  if (positions.size() < 2 || !(width > 0)) return;
  const Transform* t = transform();
  auto pixel = [&](Vec3 p) { return view.ToPixel(useWorldSpace ? p.xy() : t->TransformPoint(p).xy()); };
  // The width follows the camera's zoom but not the object's scale, which in local space moves
  // only the points.
  float widthPx = width * view.pixelsPerUnit;
  Vec2 from = pixel(positions[0]);
  for (size_t i = 1; i < positions.size(); ++i) {
    Vec2 to = pixel(positions[i]);
    device.DrawLine(from, to, color, widthPx);
    // Each point is converted once and shared by its two segments; 4 points give 3 segments.
    from = to;
  }
}

SHEEP_COMPONENT(LineRenderer, [](TypeBuilder<LineRenderer>& t) {
  t.Base<Renderer>();
  t.Field("positions", &LineRenderer::positions);
  t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  t.Field("width", &LineRenderer::width);
  t.Field("color", &LineRenderer::color);
});

}  // namespace eng
