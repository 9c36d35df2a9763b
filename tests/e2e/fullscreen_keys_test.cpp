#include "app/fullscreen_keys.h"

#include <gtest/gtest.h>

#include "engine/input/input_actions.h"
#include "engine/input/input_devices.h"

namespace {

SDL_Event Key(Uint32 type, SDL_Keycode key, SDL_Scancode code, Uint16 mod = KMOD_NONE, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat;
  e.key.keysym.sym = key;
  e.key.keysym.scancode = code;
  e.key.keysym.mod = mod;
  return e;
}

class FullscreenKeysTest : public ::testing::Test {
 protected:
  void TearDown() override {
    eng::InputDevices::Get().Reset();
    eng::InputSystem::Update();
  }
  // Feeds E as the window loop does: the game's input gets what the window does not take.
  void Feed(const SDL_Event& e) {
    if (!app::TakeFullscreenKey(e, [this] { ++toggles_; })) eng::InputDevices::Get().HandleEvent(e);
  }
  bool EnterHeld() const {
    return eng::InputDevices::Get().IsPressed(eng::InputControl::Key(SDL_SCANCODE_RETURN));
  }
  int toggles_ = 0;
};

// Alt+Enter switches full screen and nothing else: the Enter never reaches the game,
// where it would also press the framed button (a dive started, an attempt spent).
TEST_F(FullscreenKeysTest, AltEnterAndF11SwitchFullScreenAndStayOutOfTheGamesInput) {
  Feed(Key(SDL_KEYDOWN, SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT));
  Feed(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  EXPECT_EQ(toggles_, 1);
  EXPECT_FALSE(EnterHeld());
  Feed(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true));
  EXPECT_EQ(toggles_, 1) << "a key repeat switches nothing";
  EXPECT_FALSE(EnterHeld());
  Feed(Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
  Feed(Key(SDL_KEYUP, SDLK_LALT, SDL_SCANCODE_LALT));

  Feed(Key(SDL_KEYDOWN, SDLK_F11, SDL_SCANCODE_F11));
  EXPECT_EQ(toggles_, 2);
  EXPECT_FALSE(eng::InputDevices::Get().IsPressed(eng::InputControl::Key(SDL_SCANCODE_F11)));
  Feed(Key(SDL_KEYUP, SDLK_F11, SDL_SCANCODE_F11));

  Feed(Key(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN));
  EXPECT_EQ(toggles_, 2) << "Enter alone is the game's";
  EXPECT_TRUE(EnterHeld());
  Feed(Key(SDL_KEYUP, SDLK_RETURN, SDL_SCANCODE_RETURN));
  EXPECT_FALSE(EnterHeld());
}

}  // namespace
