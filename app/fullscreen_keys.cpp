/*
 * Picks the full-screen keys out of the events; a key held down is still taken, but toggles just
 * once.
 */
#include "app/fullscreen_keys.h"

namespace app {

bool TakeFullscreenKey(const SDL_Event& event, const std::function<void()>& toggle) {
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  if (key != SDLK_F11 && !(key == SDLK_RETURN && (event.key.keysym.mod & KMOD_ALT))) return false;
  if (!event.key.repeat) toggle();
  return true;
}

}  // namespace app
