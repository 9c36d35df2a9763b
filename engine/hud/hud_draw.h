#pragma once
#include "engine/core/math.h"
#include "engine/hud/hud_matrix.h"
#include "engine/hud/rect.h"
#include "engine/render/render_types.h"

namespace eng {

class RenderDevice;
class Texture;

// Draws the part UV of TEXTURE (or, without one, a solid rectangle) over LOCAL, a
// rectangle of an element's own space that TOSCREEN maps to HUD pixels; the device
// gets them turned y-down. Axis-aligned quads go through the device's rectangle
// calls, turned or mirrored ones through its triangles.
void DrawHudQuad(RenderDevice& device, const HudMatrix& toScreen, Rect local, const Texture* texture, RectF uv,
                 Color color);

// A HUD point on the device (origin top left, y down).
Vec2 HudToDevice(Vec2 hudPoint);

}  // namespace eng
