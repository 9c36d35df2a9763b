#include "engine/render/sdl_video.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace eng {

SdlVideo::SdlVideo(Mode mode) {
  bool forceHeadless = mode == Mode::Headless && !SDL_getenv("SDL_VIDEODRIVER") && SDL_WasInit(SDL_INIT_VIDEO) == 0;
  if (forceHeadless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
  // The hint outlives the subsystem: a later display run must not inherit it.
  if (forceHeadless) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  if (result != 0) {
    const char* what = mode == Mode::Display ? "SDL video cannot start (is there a display?): "
                                              : "SDL video cannot start without a display: ";
    throw std::runtime_error(what + std::string(SDL_GetError()));
  }
}

SdlVideo::~SdlVideo() { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

const char* SdlVideo::DriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace eng
