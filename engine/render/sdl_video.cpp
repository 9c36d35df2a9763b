#include "engine/render/sdl_video.h"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <stdexcept>
#include <string>

namespace eng {

SdlVideo::SdlVideo(Mode mode) {
  bool first = SDL_WasInit(SDL_INIT_VIDEO) == 0;
  bool asked = SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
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
  // Without a display SDL falls back to a driver that shows nothing: a window there
  // would run unseen.
  std::string driver = DriverName();
  if (mode == Mode::Display && first && !asked && (driver == "offscreen" || driver == "dummy")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    throw std::runtime_error("there is no display to open a window on (SDL found only its " + driver + " driver)");
  }
}

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakChecked = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakChecked = true;
#else
constexpr bool kLeakChecked = false;
#endif
#else
constexpr bool kLeakChecked = false;
#endif

// Quitting video unloads the GL driver; LeakSanitizer would then report what the
// driver's globals still held with no module to name, so that neither a suppression
// of that library nor a reader could tell it from a leak of ours. Sanitizer builds
// keep every library loaded so far resident instead.
void KeepLoadedLibrariesResident() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

}  // namespace

SdlVideo::~SdlVideo() {
  if (kLeakChecked) KeepLoadedLibrariesResident();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

const char* SdlVideo::DriverName() {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace eng
