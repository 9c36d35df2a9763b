#pragma once
#include <SDL.h>

#include "engine/render/render_device.h"

namespace eng {

// The window as the player left it: full screen or a window, and the window's size,
// kept in the stored settings (eng::Settings) under keys of their own, prefixed
// "window." so that no key of a game can clash with them. Without an open store
// nothing is kept.
class WindowSettings {
 public:
  static constexpr const char* kFullscreenKey = "window.fullscreen";  // 1 full screen, 0 a window
  static constexpr const char* kWidthKey = "window.width";            // in screen units
  static constexpr const char* kHeightKey = "window.height";
  // Stored sizes outside this range (a damaged store) are not used.
  static constexpr int kMinSize = 200, kMaxSize = 16384;

  // Puts the stored mode and size into OPTIONS where the command line left them open
  // (SIZEGIVEN: --size; a given --fullscreen is never undone). A stored size larger
  // than the display's usable area is cut to it.
  static void ApplyStored(WindowOptions& options, bool sizeGiven);

  // Full screen or back to the window, on the running engine's window when there is
  // one, and stored.
  static void SetFullscreen(bool on);
  // The running window's mode, or the stored one without a window.
  static bool Fullscreen();
  // Whether the running engine draws into a window (not offscreen, not headless).
  static bool WindowOpen();

  // Call with every event of the window's loop: a change of the window's size out of
  // full screen is stored.
  static void HandleEvent(const SDL_Event& event, RenderDevice& device);
  // Stores the window's size as it is now, unless it is in full screen (the size it
  // has in a window is the one kept).
  static void Remember(RenderDevice& device);
};

}  // namespace eng
