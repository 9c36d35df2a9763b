#pragma once
#include "engine/hud/rect.h"

namespace eng {

// The size of the drawable area in pixels and the part of it that no notch or
// rounded corner covers (the safe area), both in HUD pixels (origin bottom left,
// y up). Process-wide: the app sets it from the renderer's output size (or the
// headless --size), the HUD renderer keeps it in step with the window, and tests
// set it directly. The HUD layout reads it whenever it is computed, so a new size
// shows from the next layout on.
class Screen {
 public:
  static int width();
  static int height();
  static Vec2 size();
  static Rect safeArea();

  // Both at least 1. The safe area becomes the whole screen.
  static void SetSize(int width, int height);
  // Clipped to the screen.
  static void SetSafeArea(Rect area);
};

}  // namespace eng
