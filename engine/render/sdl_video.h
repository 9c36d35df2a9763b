#pragma once

namespace eng {

// Keeps SDL's video subsystem (and with it the event queue) running while it lives.
// Instances nest: SDL counts them. Display opens the platform's video driver (X11,
// Wayland, ...); Headless uses SDL's offscreen driver unless SDL_VIDEODRIVER names
// one, for runs without a display that still poll events. The first instance alive
// decides the driver. An offscreen RenderDevice needs no instance at all.
class SdlVideo {
 public:
  enum class Mode { Display, Headless };

  // Throws std::runtime_error with SDL's reason when video cannot start, and in
  // Display mode when SDL finds no display and would fall back to a driver that
  // shows nothing (unless SDL_VIDEODRIVER asks for that driver).
  explicit SdlVideo(Mode mode);
  ~SdlVideo();
  SdlVideo(const SdlVideo&) = delete;
  SdlVideo& operator=(const SdlVideo&) = delete;

  // The driver SDL runs on ("x11", "offscreen", ...).
  static const char* DriverName();
};

}  // namespace eng
