/*
 * Compares the drawn edges of the scenery with the edges of the camera's view in world units, over
 * several screen shapes. The still screens need one sprite that covers the whole view. The base
 * scene is tried at the corners of its panning range and fully zoomed out, where the view reaches
 * farthest. The screen size is global and is set before a scene opens, so that anything fitted
 * while loading sees the right shape.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/transform.h"
#include "engine/hud/screen.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/base/camera_control.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// No screen shape shows the bare background colour beside or above a screen's scenery.
class BackdropCoverTest : public ShippedSceneTest {
 protected:
  // The screen size outlives the scene, so it is put back for the tests that follow.
  void TearDown() override {
    eng::Screen::SetSize(1280, 720);
    ShippedSceneTest::TearDown();
  }
  // Whether the sprite of object NAME covers the main camera's view.
  ::testing::AssertionResult Covers(const std::string& name) {
    eng::GameObject* o = scene().Find(name);
    const eng::Camera* cam = eng::Camera::main();
    // A missing object or camera gives a readable failure and stops before either is used.
    if (!o || !cam) return ::testing::AssertionFailure() << "no " << name << " or camera";
    const eng::Vec2 size = o->GetComponent<eng::SpriteRenderer>()->DrawnSize();
    const eng::Vec3 at = o->transform()->position();
    // Viewport (0, 0) and (1, 1) are opposite corners of the view, so these two points give its
    // world edges on both axes.
    const eng::Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
    const eng::Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
    // In world units; it lets an edge that meets the view's edge exactly pass despite rounding.
    constexpr float kSlack = 0.01f;
    // The sprite is taken to be centred on its object. One 20 units wide at x 0 spans -10 to 10,
    // which covers a view from -8.9 to 8.9 but not one from -11 to 11.
    if (at.x - size.x / 2 <= lo.x + kSlack && at.x + size.x / 2 >= hi.x - kSlack && at.y - size.y / 2 <= lo.y + kSlack &&
        at.y + size.y / 2 >= hi.y - kSlack)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << name << " spans x " << at.x - size.x / 2 << ".." << at.x + size.x / 2
                                         << ", y " << at.y - size.y / 2 << ".." << at.y + size.y / 2 << "; the view x "
                                         << lo.x << ".." << hi.x << ", y " << lo.y << ".." << hi.y;
  }
};

// The shapes run from 4:3 to 21:9, because the wide ones strain a backdrop's width and the squarer
// ones its height.
constexpr eng::SizeI kShapes[] = {{1280, 720}, {1024, 768}, {2400, 1080}, {2048, 1536}, {2520, 1080}};

TEST_F(BackdropCoverTest, TheStillScreensBackdropsCoverEveryShape) {
  for (const char* name : {"Menu", "Shop", "Die_Scene", "Achievements", "Advertisement"}) {
    for (const eng::SizeI& s : kShapes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
      eng::Screen::SetSize(s.width, s.height);
      Open(name);
      Frames(1);
      EXPECT_TRUE(Covers("Backdrop"));
    }
  }
}

// The base view pans and zooms within its bounds: at each corner of them, zoomed out,
// open water and the sea floor reach the screen's edges.
TEST_F(BackdropCoverTest, TheBaseSceneryReachesTheEdgesWhereverTheViewPans) {
  using game::CameraControl;
  for (const eng::SizeI& s : kShapes) {
    eng::Screen::SetSize(s.width, s.height);
    Open("Base");
    eng::Camera* cam = eng::Camera::main();
    ASSERT_NE(cam, nullptr);
    // Size and position are written straight to the camera and no frame runs before the checks, so
    // the scene's own camera code cannot move the view in between.
    cam->orthographicSize = CameraControl::kMaxSize;
    for (float x : {CameraControl::kMinX, CameraControl::kMaxX})
      for (float y : {CameraControl::kMinY, CameraControl::kMaxY}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " at " + std::to_string(x) + ", " +
                     std::to_string(y));
        // Only x and y move; the camera keeps its own depth.
        cam->transform()->SetPosition({x, y, cam->transform()->position().z});
        EXPECT_TRUE(Covers("OpenWater"));
        // The floor reaches as far as the view does, to either side.
        const eng::Vec3 lo = cam->ViewportToWorldPoint({0, 0, 0});
        const eng::Vec3 hi = cam->ViewportToWorldPoint({1, 1, 0});
        // The floor has to reach the left, right and bottom edges but not the top, where open
        // water shows, so Covers would ask too much of it.
        eng::GameObject* floor = scene().Find("SeaFloor");
        ASSERT_NE(floor, nullptr);
        const float half = floor->GetComponent<eng::SpriteRenderer>()->DrawnSize().x / 2;
        EXPECT_LE(floor->transform()->position().x - half, lo.x);
        EXPECT_GE(floor->transform()->position().x + half, hi.x);
        // The lower edge is the centre less half the drawn height. Were it above the bottom of the
        // view, a strip would show beneath the floor.
        const float bottom = floor->transform()->position().y -
                             floor->GetComponent<eng::SpriteRenderer>()->DrawnSize().y / 2;
        EXPECT_LE(bottom, lo.y);
      }
  }
}

}  // namespace
