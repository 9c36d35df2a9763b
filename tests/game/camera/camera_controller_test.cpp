/*
 * Checks three calculations without opening a scene: the water colour by depth, the camera's zoom
 * steps and the farewell text for a cause of death. Zoom receives the frame time as an argument,
 * so the zoom test sets its own clock and can work out the expected sizes by hand.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/camera/camera_controller.h"
#include "game/core/die_scene_manager.h"
#include "game/core/manager_game.h"

using game::CameraController;

TEST(CameraController, DepthColourFromTheSurfaceToBlackAt150) {
  // The surface colour is scaled by 1 - |y| / 150 and stays black beyond 150: -75 gives one half,
  // and 3 gives 0.98.
  const std::pair<float, eng::Color> table[] = {
      {0, {0.03921569f, 0.254902f, 0.654902f, 1}},
      {-75, {0.03921569f / 2, 0.254902f / 2, 0.654902f / 2, 1}},
      {-150, {0, 0, 0, 1}},
      {-400, {0, 0, 0, 1}},
      {3, {0.03921569f * 0.98f, 0.254902f * 0.98f, 0.654902f * 0.98f, 1}},  // above the surface counts alike
  };
  for (auto [y, want] : table) {
    eng::Color c = CameraController::DepthColour(y);
    EXPECT_NEAR(c.r, want.r, 1e-5) << y;
    EXPECT_NEAR(c.g, want.g, 1e-5) << y;
    EXPECT_NEAR(c.b, want.b, 1e-5) << y;
    EXPECT_EQ(c.a, 1);
  }
}

TEST(CameraController, ZoomStatesWithTheDeadBandAndResumesFromTheSizeItHas) {
  CameraController c;  // threshold 7 with SizeCamTransition 1, dead band 6..8
  // The size runs from 6 to 13, a span of 7, and the speeds are fractions of that span a second. A
  // step of 0.1 s therefore moves it by 7 * 0.05 = 0.35.
  c.SpeedSizeUp = 0.5f;
  c.SpeedSizeDown = 0.5f;
  EXPECT_FALSE(c.Zoom(5, 0.1f)) << "a slow start never changes the size";
  EXPECT_FALSE(c.Zoom(7.5f, 0.1f));
  for (int i = 0; i < 10; ++i) c.Zoom(9, 0.1f);  // one second out: half way
  EXPECT_NEAR(c.SizeCamera, 6 + 7 * 0.5f, 1e-4);
  // With the ten steps before, this makes three seconds. The span is used up after two, so the
  // rest shows the size holding at 13.
  for (int i = 0; i < 20; ++i) c.Zoom(9, 0.1f);
  EXPECT_NEAR(c.SizeCamera, 13, 1e-4) << "two seconds at 0.5 reach 13 and hold";
  EXPECT_FALSE(c.Zoom(7, 0.1f)) << "inside the dead band nothing changes";
  EXPECT_TRUE(c.Zoom(5, 0.1f));
  EXPECT_TRUE(c.DecreasSizeCamera);
  EXPECT_FALSE(c.IncreasSizeCamera);
  EXPECT_NEAR(c.SizeCamera, 13 - 7 * 0.05f, 1e-4);
  c.Zoom(9, 0.1f);  // interrupted: the zoom out goes on from where the view is
  EXPECT_NEAR(c.SizeCamera, 13 - 7 * 0.05f + 7 * 0.05f, 1e-4);
  // Five steps of 0.35 take 13 down to 11.25.
  for (int i = 0; i < 5; ++i) c.Zoom(5, 0.1f);
  EXPECT_NEAR(c.SizeCamera, 13 - 7 * 0.25f, 1e-4) << "and back in, at the same rate, without a jump";
  float last = c.SizeCamera;
  // Swings the speed between fast and slow every five frames; no frame may change the size by more
  // than one step of 0.35, so a change of direction cannot jump.
  for (int i = 0; i < 40; ++i) {
    c.Zoom(i % 10 < 5 ? 9.0f : 5.0f, 0.1f);
    EXPECT_LE(std::fabs(c.SizeCamera - last), 7 * 0.05f + 1e-4) << "frame " << i;
    last = c.SizeCamera;
  }
}

TEST(DieSceneManager, FarewellsCoverTheTenCausesOnly) {
  EXPECT_STREQ(game::DieSceneManager::FarewellOf(5), "Вас опять кто то съел!");
  EXPECT_NE(std::string(game::DieSceneManager::FarewellOf(0)).find("\n Но мы"), std::string::npos);
  // Valid causes are 0 to 9; a number on either side gives null, so a caller has to check before
  // using the text.
  EXPECT_EQ(game::DieSceneManager::FarewellOf(10), nullptr);
  EXPECT_EQ(game::DieSceneManager::FarewellOf(-1), nullptr);
}
