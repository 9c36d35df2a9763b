#pragma once
#include "engine/core/math.h"
#include "engine/hud/hud_matrix.h"
#include "engine/hud/rect.h"
#include "engine/render/render_types.h"
#include "engine/render/sprite_atlas.h"

namespace eng {

class RenderDevice;

// Draws the part UV of TEXTURE (or, without one, a solid rectangle) over LOCAL, a
// rectangle of an element's own space that TOSCREEN maps to HUD pixels; the device
// gets them turned y-down. Axis-aligned quads go through the device's rectangle
// calls, turned or mirrored ones through its triangles.
void DrawHudQuad(RenderDevice& device, const HudMatrix& toScreen, Rect local, const Texture* texture, RectF uv,
                 Color color);
// The same for the part of a texture REGION holds (an atlas sprite); UV is in 0..1 of
// the region. An empty region draws nothing.
void DrawHudQuad(RenderDevice& device, const HudMatrix& toScreen, Rect local, const TextureRegion& region, RectF uv,
                 Color color);

// A HUD point on the device (origin top left, y down).
Vec2 HudToDevice(Vec2 hudPoint);

}  // namespace eng
