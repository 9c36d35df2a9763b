#pragma once
#include <SDL.h>

#include <functional>

namespace app {

// F11 and Alt+Enter switch a window run between full screen and a window. They are
// the window's keys, not the game's: an event that is one of them runs TOGGLE (once
// per press, not on key repeats) and returns true, and the caller keeps it from the
// game's input, where Enter would also press the framed button. Any other event
// returns false.
bool TakeFullscreenKey(const SDL_Event& event, const std::function<void()>& toggle);

}  // namespace app
