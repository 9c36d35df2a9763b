/*
 * Checks that a headless SdlVideo starts SDL's video subsystem, that a nested one can end without
 * stopping it, and that the subsystem is down once the outer one has gone.
 */
#include "engine/render/sdl_video.h"

#include <gtest/gtest.h>
#include <SDL.h>

#include <cstdlib>
#include <string>

using namespace eng;

TEST(SdlVideo, HeadlessRunsWithoutADisplayAndLeavesNoDriverBehind) {
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  {
    SdlVideo video(SdlVideo::Mode::Headless);
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_EQ(std::string(SdlVideo::DriverName()), asked ? asked : "offscreen");
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    {
      SdlVideo nested(SdlVideo::Mode::Headless);
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  }
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
  // SDL_GetHint also reports the environment variable, so the hint can only be expected to be null
  // when that was not set.
  if (!asked) {
    EXPECT_EQ(SDL_GetHint(SDL_HINT_VIDEODRIVER), nullptr);
  }
}
