#pragma once

namespace eng {

class RenderDevice;

// Overlay order of the HUD in the render system: drawn after the world, over it.
inline constexpr int kHudOverlayOrder = 0;

// Draws every enabled canvas of the scene onto DEVICE, bottom layer first, each in
// its drawing order: the enabled graphics of active objects, parents before
// children. First it makes the Screen the device's output size. Every engine draws
// the HUD this way as a render-system overlay; call it directly only to draw the
// HUD on a device of one's own.
void DrawHud(RenderDevice& device);

}  // namespace eng
