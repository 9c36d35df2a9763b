#pragma once

namespace eng {

class RenderDevice;

// Draws every enabled canvas of the scene onto DEVICE, bottom layer first, each in
// its drawing order: the enabled graphics of active objects, parents before
// children. First it makes the Screen the device's output size.
void DrawHud(RenderDevice& device);

}  // namespace eng
