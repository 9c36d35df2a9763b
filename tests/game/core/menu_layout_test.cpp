/*
 * Lays out each shipped menu at several screen sizes and compares the rectangles of its active
 * controls with the screen and with one another; a second test then taps through a menu on a small
 * screen. The size is set before a scene opens, so the scene starts with it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "engine/hud/selectable.h"
#include "game/core/achiev_label.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The shipped menus, hangar and base on desktop windows and phones of every shape,
// from 4:3 to 20:9: every button, switch and badge a finger uses lies wholly on the
// screen, and no two of them overlap.
class MenuLayoutTest : public ShippedSceneTest {
 protected:
  void TearDown() override {
    // The screen size is shared by the whole process, so it is put back for the tests that run
    // next.
    eng::Screen::SetSize(1280, 720);
    ShippedSceneTest::TearDown();
  }
  // Hidden controls are left out, since they may share a place with visible ones. Achievement
  // labels are asked for by type because they need not be Selectable.
  std::vector<eng::RectTransform*> Controls() {
    std::vector<eng::RectTransform*> found;
    for (eng::GameObject* o : scene().AllObjects())
      if ((o->GetComponent<eng::Selectable>() || o->GetComponent<game::AchievLabel>()) && o->activeInHierarchy())
        found.push_back(o->GetComponent<eng::RectTransform>());
    return found;
  }
};

// Rectangles that touch, or overlap by up to half a pixel through rounding, count as apart. With a
// ending at x = 100, b starting at 99.6 is apart, as 99.6 is not below 99.5; b starting at 99
// overlaps if the heights meet too.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  constexpr float kSlack = 0.5f;
  return a.xMin() < b.xMax() - kSlack && b.xMin() < a.xMax() - kSlack && a.yMin() < b.yMax() - kSlack &&
         b.yMin() < a.yMax() - kSlack;
}

TEST_F(MenuLayoutTest, EveryControlIsOnTheScreenAndApartFromTheOthersOnEveryShape) {
  struct Shape {
    int width, height;
  };
  const Shape shapes[] = {{1280, 720}, {1024, 768}, {800, 600}, {1600, 720}, {2400, 1080}, {2048, 1536}};
  for (const char* name : {"Menu", "Shop", "Base", "Die_Scene", "Achievements", "Advertisement"}) {
    for (const Shape& s : shapes) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(s.width) + "x" + std::to_string(s.height));
      eng::Screen::SetSize(s.width, s.height);
      Open(name);
      Frames(1);
      std::vector<eng::RectTransform*> controls = Controls();
      // Keeps a scene that yields no controls from passing with nothing compared.
      ASSERT_GE(controls.size(), 2u);
      const eng::Rect screen{0, 0, float(s.width), float(s.height)};
      // The base's closed inventory screen waits far below the screen.
      std::erase_if(controls, [](eng::RectTransform* c) { return c->screenRect().yMax() < -10000; });
      for (size_t i = 0; i < controls.size(); ++i) {
        const eng::Rect r = controls[i]->screenRect();
        const std::string& a = controls[i]->gameObject()->name;
        EXPECT_TRUE(r.xMin() >= -0.5f && r.yMin() >= -0.5f && r.xMax() <= screen.xMax() + 0.5f &&
                    r.yMax() <= screen.yMax() + 0.5f)
            << a << " leaves the screen";
        // Starting after i tests each pair once and never a control against itself.
        for (size_t j = i + 1; j < controls.size(); ++j)
          EXPECT_FALSE(Overlap(r, controls[j]->screenRect()))
              << a << " overlaps " << controls[j]->gameObject()->name;
      }
    }
  }
}

TEST_F(MenuLayoutTest, AFingerFindsTheButtonsOfAMenuFittedToASmallScreen) {
  eng::Screen::SetSize(800, 600);
  Open("Menu");
  Tap("Hangar");
  EXPECT_EQ(scene().name(), "Shop");
  Tap("Back");
  EXPECT_EQ(scene().name(), "Menu");
}

}  // namespace
