/*
 * Checks how a camera maps between world, screen and viewport points, which screen size it falls
 * back on, which camera counts as the main one and what fills the frame behind the world. The
 * tests load a scene through the shared fixture first, since Camera::main() finds its camera
 * there. Conversions are compared as numbers, while the background and the frame without a camera
 * are read back as pixels.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/hud/screen.h"
#include "engine/render/render_system.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

using Cameras = WorldRender;

// The tolerance is absolute and applies to each axis alone. A failure is reported at these lines,
// not at the caller, so loops add a SCOPED_TRACE.
void ExpectNear(Vec3 got, Vec3 want, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance);
  EXPECT_NEAR(got.y, want.y, tolerance);
  EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST_F(Cameras, ScreenAndViewportPointsHaveTheOriginAtTheBottomLeft) {
  LoadWorld(scene_json::Json::array());
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  cam->transform()->SetPosition({10, -5, -10});
  const SizeI screen{200, 100};  // 10 pixels a unit at size 5
  ExpectNear(cam->WorldToScreenPoint({10, -5, 0}, screen), {100, 50, 10});
  ExpectNear(cam->WorldToScreenPoint({12, -4, 0}, screen), {120, 60, 10});
  ExpectNear(cam->ViewportToWorldPoint({0, 0, 0}, screen), {0, -10, -10});
  ExpectNear(cam->ViewportToWorldPoint({1, 1, 10}, screen), {20, 0, 0});
  // The view is 20 by 10 units here, so x is 0.5 + 5 / 20 = 0.75 and y is 0.5 - 2.5 / 10 = 0.25.
  // The third value is the distance from the camera's z: 0 - (-10) = 10.
  ExpectNear(cam->WorldToViewportPoint({15, -7.5f, 0}, screen), {0.75f, 0.25f, 10});
  // The top left of the screen.
  ExpectNear(cam->ScreenToWorldPoint({0, 100, 0}, screen), {0, 0, -10});
}

TEST_F(Cameras, ConversionsRoundTripOnAnyScreen) {
  LoadWorld(scene_json::Json::array(), R"({"orthographicSize": 7.5})"_json);
  Camera* cam = Camera::main();
  cam->transform()->SetPosition({-3.25f, 40, -10});
  const SizeI screens[] = {{1280, 720}, {720, 1280}, {2400, 1080}, {1, 1}};
  const Vec3 points[] = {{0, 0, 0}, {-3.25f, 40, 0}, {100, -250, 2}, {-11, 47, -0.2f}};
  for (SizeI s : screens)
    for (Vec3 p : points) {
      SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " at " << p.x << "," << p.y);
      // Screen points must keep their fractions for this to hold: on the 1x1 screen a single pixel
      // spans 15 world units. Points outside the view have to survive the trip too.
      ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p, s), s), p, 2e-3f);
      ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(p, s), s), p, 2e-3f);
    }
  // The visible height is twice the size, the width follows the aspect.
  Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0}, {1280, 720}), hi = cam->ViewportToWorldPoint({1, 1, 0}, {1280, 720});
  EXPECT_NEAR(hi.y - lo.y, 15, 1e-3);
  EXPECT_NEAR(hi.x - lo.x, 15 * 1280 / 720.0, 1e-3);
}

TEST_F(Cameras, TheScreenIsTheDevicesOutputOrTheHeadlessSize) {
  LoadWorld(scene_json::Json::array());
  Camera* cam = Camera::main();
  EXPECT_EQ(Camera::ScreenSize(), (SizeI{200, 200}));
  EXPECT_EQ(cam->pixelWidth(), 200);
  EXPECT_FLOAT_EQ(cam->aspect(), 1);
  // Holding the device in a local keeps it away from the render system for the rest of the test,
  // so the sizes below come from Screen.
  auto device = RenderSystem::Get().ReleaseDevice();
  const Vec2 saved = Screen::size();
  Screen::SetSize(1280, 720);
  EXPECT_EQ(Camera::ScreenSize(), (SizeI{1280, 720})) << "without a device, the HUD's screen";
  RenderSystem::Get().SetHeadlessScreenSize({2400, 1080});
  EXPECT_EQ(Screen::width(), 2400);
  ExpectNear(cam->WorldToScreenPoint({0, 0, 0}), {1200, 540, 10});
  // Screen's size is static and outlives this test, so the saved one goes back.
  Screen::SetSize(static_cast<int>(saved.x), static_cast<int>(saved.y));
}

TEST_F(Cameras, TheMainCameraIsTheOneTaggedSoOrElseTheFirstEnabled) {
  WriteAsset("scenes/Two.json", R"({"objects": [
    {"name": "Side", "components": [{"type": "Camera"}]},
    {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera"}]}]})");
  engine().LoadSceneNow("Two");
  EXPECT_EQ(Camera::main()->gameObject()->name, "Main");
  // Disabling the component is enough to lose the role, and so is deactivating the whole object,
  // as done to Side next.
  scene().Find("Main")->GetComponent<Camera>()->SetEnabled(false);
  EXPECT_EQ(Camera::main()->gameObject()->name, "Side");
  scene().Find("Side")->SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);

  // Without a camera the frame is the background only: black, and no world.
  LoadWorld(R"({"name": "S", "components": [{"type": "SpriteRenderer", "sprite": "art/white.svg"}]})"_json);
  // The white sprite sits at the centre, where pixel (100, 100) is read, so black there shows the
  // world was skipped.
  scene().Find("Main Camera")->SetActive(false);
  EXPECT_TRUE(Near(RenderFrame().At(100, 100), kBlack));
}

TEST_F(Cameras, TheBackgroundColourFillsTheFrame) {
  LoadWorld(scene_json::Json::array(), R"({"orthographicSize": 5, "backgroundColor": [0.03921569, 0.254902, 0.654902]})"_json);
  PixelBuffer p = RenderFrame();
  // The channels are the fractions times 255: 0.03921569 gives 10, 0.254902 gives 65 and 0.654902
  // gives 167.
  EXPECT_TRUE(Near(p.At(0, 0), {10, 65, 167, 255}, 1));
  EXPECT_TRUE(Near(p.At(199, 199), {10, 65, 167, 255}, 1));
}

}  // namespace
