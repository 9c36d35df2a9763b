/*
 * Drives the shipped base scene with pointer and wheel events and with direct calls on the grid,
 * then reads back the camera, the grid cells and the building sprites. Input goes in as screen
 * pixels, so the helpers turn world points into screen points first, and a frame has to run before
 * the effect of an event can be read. Placed buildings are kept outside the scene and outlive a
 * scene change, which is why the fixture clears them on both sides of a test. A building is flying
 * from the moment placing starts until it is set down on free cells.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/hud/event_system.h"
#include "engine/hud/rect_transform.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/base/buildings_grid.h"
#include "game/base/camera_control.h"
#include "game/inventory/functionalities.h"
#include "hangar/shipped_scene_fixture.h"

using game::BuildingsGrid;
using game::CameraControl;

namespace {

constexpr const char* kWorkshop = "templates/base/buildings/workshop.json";

class BaseGridTest : public ShippedSceneTest {
 protected:
  // The reset comes before Open so that the grid in the loaded scene finds no buildings left by an
  // earlier test in the same process.
  void SetUp() override {
    ShippedSceneTest::SetUp();
    BuildingsGrid::ResetForNewProcess();
    Open("Base");
  }
  void TearDown() override {
    BuildingsGrid::ResetForNewProcess();
    ShippedSceneTest::TearDown();
  }
  // The lookup runs anew on every call, so it stays right after Open replaces the scene; a pointer
  // kept from before would not.
  CameraControl* Control() { return scene().FindObjectOfType<CameraControl>(); }
  eng::Camera* Cam() { return Control()->gameObject()->GetComponent<eng::Camera>(); }
  BuildingsGrid* Grid() { return scene().FindObjectOfType<BuildingsGrid>(); }
  // The point is taken on the plane z = 0 and the depth of the result is dropped, since pointer
  // events carry only x and y.
  eng::Vec2 ScreenOf(eng::Vec2 world) {
    eng::Vec3 s = Cam()->WorldToScreenPoint(eng::Vec3{world.x, world.y, 0});
    return {s.x, s.y};
  }
  // Leaves the workshop flying: it takes no cells until a press or PlaceFlyingBuilding sets it
  // down.
  void StartWorkshop() { Grid()->StartPlacingBuilding(eng::TemplateRef{kWorkshop, eng::TemplateLibrary::Load(kWorkshop)}); }
  // A finger pressed over the world point AT for one frame, then lifted.
  void PressAt(eng::Vec2 at) {
    eng::Vec2 s = ScreenOf(at);
    // The move goes first so that the pointer is already over the point when the press arrives in
    // the same frame. Press and release get a frame each, so the game sees them apart.
    eng::EventSystem::Get().PointerMove(0, s);
    eng::EventSystem::Get().PointerDown(0, s);
    Frames(1);
    eng::EventSystem::Get().PointerUp(0, s);
    Frames(1);
  }
};

TEST_F(BaseGridTest, ADragPansTheViewOnlyWithinItsBounds) {
  struct Case {
    eng::Vec2 drag;  // screen pixels, y up
    char axis;
    float expected;
  };
  // The ground follows the finger, so the view moves against the drag.
  const Case cases[] = {{{100000, 0}, 'x', CameraControl::kMinX},
                        {{-100000, 0}, 'x', CameraControl::kMaxX},
                        {{0, 100000}, 'y', CameraControl::kMinY},
                        {{0, -100000}, 'y', CameraControl::kMaxY}};
  // The view is not put back between cases. A drag of 100000 pixels is far more than the bounds
  // allow, so the starting place does not change where the view ends.
  for (const Case& c : cases) {
    const eng::Vec2 from{640, 360};
    eng::EventSystem::Get().PointerDown(0, from);
    Frames(1);
    eng::EventSystem::Get().PointerMove(0, from + c.drag);
    // At 60 frames a second this gives the view two seconds to arrive before its position is read.
    Frames(120);
    const eng::Vec3 p = Control()->transform()->position();
    // Only the dragged axis must reach its limit; the checks below hold both axes inside the
    // bounds.
    EXPECT_NEAR(c.axis == 'x' ? p.x : p.y, c.expected, 0.01f) << c.drag.x << "," << c.drag.y;
    EXPECT_GE(p.x, CameraControl::kMinX - 1e-3f);
    EXPECT_LE(p.x, CameraControl::kMaxX + 1e-3f);
    EXPECT_GE(p.y, CameraControl::kMinY - 1e-3f);
    EXPECT_LE(p.y, CameraControl::kMaxY + 1e-3f);
    // Lifting the finger ends this drag, so the next case begins a new one from the same screen
    // point.
    eng::EventSystem::Get().PointerUp(0, from + c.drag);
    Frames(1);
  }
}

TEST_F(BaseGridTest, TheWheelZoomsBetweenFourAndEightExceptWhileTheInventoryIsOpen) {
  // Runs a frame after every scroll, so the notches count one by one and are not merged into one
  // large step.
  auto scroll = [&](float notches, int times) {
    for (int i = 0; i < times; ++i) {
      eng::EventSystem::Get().Scroll({0, notches});
      Frames(1);
    }
  };
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 8);
  // One notch changes the size by 0.5, here from 8 to 7.5.
  scroll(1, 1);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 7.5f);
  // Three touches of 0.05 add up to 0.15, which is over 0.1, so this also shows that small touches
  // are not summed.
  scroll(0.05f, 3);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 7.5f) << "a touch of the wheel below 0.1 does nothing";
  // Twenty notches are worth 10 units and would take 7.5 to -2.5; the size stops at 4. On the way
  // back 4 + 10 would be 14, and it stops at 8.
  scroll(1, 20);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 4);
  scroll(-1, 20);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 8);

  game::Functionalities* screen = scene().FindObjectOfType<game::Functionalities>();
  screen->ShowMyInventory(true);
  // Without the block these three notches would bring the size to 6.5.
  scroll(1, 3);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 8) << "no zoom while the inventory screen is open";
  screen->ShowMyInventory(false);
  scroll(1, 1);
  EXPECT_FLOAT_EQ(Cam()->orthographicSize, 7.5f);
}

TEST_F(BaseGridTest, OnlyAShortPressOnTheWarehouseOpensTheInventory) {
  struct Case {
    int heldFrames;
    bool moved;
    bool opens;
  };
  // At 60 frames a second: 29 frames are 0.48 s, 31 are 0.52 s. The test is of time only.
  const Case cases[] = {{1, false, true}, {29, false, true}, {29, true, true}, {31, false, false}, {90, true, false}};
  for (const Case& c : cases) {
    game::Functionalities* screen = scene().FindObjectOfType<game::Functionalities>();
    screen->ShowMyInventory(false);
    // An open inventory switches scrolling off, so canScrolling serves as the sign of whether it
    // opened. It must be true here, or a leftover open screen would pass for a short press.
    ASSERT_TRUE(Control()->canScrolling());
    const eng::Vec2 at = Get<eng::RectTransform>("Warehouse")->ScreenCenter();
    eng::EventSystem::Get().PointerDown(0, at);
    Frames(1);
    // A small slip of the finger, 6 by 4 pixels. The 29-frame case with it still opens the
    // inventory, so moving does not cancel the press.
    if (c.moved) eng::EventSystem::Get().PointerMove(0, at + eng::Vec2{6, 4});
    // One frame has already run since the press, so this brings the total to heldFrames; a case of
    // 1 adds none.
    Frames(c.heldFrames - 1);
    eng::EventSystem::Get().PointerUp(0, at);
    Frames(1);
    EXPECT_EQ(!Control()->canScrolling(), c.opens) << c.heldFrames << " frames, moved " << c.moved;
  }
}

TEST_F(BaseGridTest, AThreeByTwoBuildingFitsOnlyOnFreeCellsInsideTheGrid) {
  StartWorkshop();
  ASSERT_NE(Grid()->flying(), nullptr);
  struct Case {
    int x, y;
    bool fits;
  };
  // A place is named by its lowest x and y, and the grid is 10 by 10. At (7, 8) the building takes
  // x 7 to 9 and y 8 to 9 and just fits; at (8, 0) it would need x = 10, which is outside.
  const Case empty[] = {{0, 0, true},  {7, 8, true},   {7, 0, true},  {0, 8, true},  {8, 0, false},
                        {0, 9, false}, {-1, 0, false}, {0, -1, false}, {7, 9, false}, {8, 8, false}};
  for (const Case& c : empty) EXPECT_EQ(Grid()->Available(c.x, c.y), c.fits) << c.x << "," << c.y;

  // The point (2.5, 2.5) lies in cell (2, 2), which becomes the building's lowest corner, so it
  // covers x 2 to 4 and y 2 to 3.
  PressAt({2.5f, 2.5f});
  ASSERT_EQ(Grid()->flying(), nullptr) << "a press on a free place sets the building down";
  game::Building* placed = Grid()->At(2, 2);
  ASSERT_NE(placed, nullptr);
  for (int x = 2; x < 5; ++x)
    for (int y = 2; y < 4; ++y) EXPECT_EQ(Grid()->At(x, y), placed) << x << "," << y;
  EXPECT_EQ(Grid()->At(5, 2), nullptr);
  EXPECT_EQ(Grid()->At(2, 4), nullptr);
  // White leaves the sprite's own colours, so the placing tint is gone once the building is down.
  EXPECT_EQ(placed->MainRenderer->color, (eng::Color{1, 1, 1, 1}));

  StartWorkshop();
  // The taken cells are x 2 to 4 and y 2 to 3. A place at (0, 1) reaches x 2 and y 2 and so shares
  // one cell, and (4, 3) shares one at the opposite corner; (5, 2) and (2, 4) start just past the
  // edge and are free.
  const Case beside[] = {{0, 1, false}, {4, 3, false}, {3, 2, false}, {0, 0, true}, {5, 2, true}, {2, 4, true}};
  for (const Case& c : beside) EXPECT_EQ(Grid()->Available(c.x, c.y), c.fits) << c.x << "," << c.y;

  PressAt({4.5f, 3.5f});
  ASSERT_NE(Grid()->flying(), nullptr) << "a press over a taken place does nothing";
  EXPECT_GT(Grid()->flying()->MainRenderer->color.r, Grid()->flying()->MainRenderer->color.g) << "tinted red";
  EXPECT_GT(Grid()->flying()->MainRenderer->sortingOrder, placed->MainRenderer->sortingOrder)
      << "drawn over the building it overlaps, so its red shows";
  EXPECT_EQ(Grid()->At(5, 2), nullptr);
  eng::EventSystem::Get().PointerMove(0, ScreenOf({5.5f, 2.5f}));
  Frames(1);
  EXPECT_GT(Grid()->flying()->MainRenderer->color.g, Grid()->flying()->MainRenderer->color.r) << "tinted green";
  EXPECT_EQ(Grid()->flying()->transform()->position().x, 5);
  EXPECT_EQ(Grid()->flying()->transform()->position().y, 2);

  // A new building to place replaces the one still flying.
  game::Building* unplaced = Grid()->flying();
  StartWorkshop();
  Frames(1);
  EXPECT_NE(Grid()->flying(), unplaced);
  // The two are the placed workshop and the new flying one; a third would mean the replaced one
  // was left behind.
  EXPECT_EQ(scene().FindObjectsOfType<game::Building>().size(), 2u);
  Grid()->PlaceFlyingBuilding(5, 2);
  EXPECT_EQ(Grid()->At(5, 2)->MainRenderer->sortingOrder, placed->MainRenderer->sortingOrder) << "set down among the others";
}

TEST_F(BaseGridTest, PlacedBuildingsStayForTheRun) {
  StartWorkshop();
  // Covers x 6 to 8 and y 8 to 9, so (8, 9), checked below, is its far corner.
  Grid()->PlaceFlyingBuilding(6, 8);
  // Going through another scene unloads the first base scene, so the building found afterwards
  // must come from what the grid keeps between scenes.
  Open("SampleScene");
  Open("Base");
  ASSERT_NE(Grid()->At(6, 8), nullptr);
  EXPECT_EQ(Grid()->At(8, 9), Grid()->At(6, 8));
  EXPECT_NEAR(Grid()->At(6, 8)->transform()->position().x, 6, 1e-4);

  BuildingsGrid::ResetForNewProcess();
  Open("Base");
  EXPECT_EQ(Grid()->At(6, 8), nullptr) << "a new launch starts with an empty grid";
}

}  // namespace
