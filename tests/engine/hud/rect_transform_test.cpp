/*
 * Checks the screen rectangles that RectTransform computes from anchors, pivot, position and size,
 * through parents, scale, rotation, canvases and changes of screen size. Most tests build a small
 * tree with the fixture's helpers and compare screenRect() with figures worked out by hand; no
 * frame is run for that, so the results must be current as soon as a field or the screen changes.
 * The safe area fitter is the exception: it refits an existing element during a frame.
 */
#include "engine/hud/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/hud/safe_area_fitter.h"
#include "hud/hud_fixture.h"

using namespace eng;

namespace {

// Allows a thousandth of a unit, since scaling and turning leave small floating-point errors.
void ExpectRect(Rect got, Rect want, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, 1e-3) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3) << what;
  EXPECT_NEAR(got.width, want.width, 1e-3) << what;
  EXPECT_NEAR(got.height, want.height, 1e-3) << what;
}

using Layouts = HudTest;

TEST_F(Layouts, AnchorsAndPivotPlaceTheRectOnEveryScreenSize) {
  struct Case {
    const char* name;
    Layout layout;
    Rect (*expected)(float w, float h);
  };
  // A layout lists anchorMin, anchorMax, pivot, position and size. The size is added to the span
  // between the anchors, so (−20, −40) on a full stretch gives w − 20 by h − 40. The position
  // moves the pivot from its anchor: in the upper-right case the pivot lands at (w − 10, h − 10),
  // and taking off 100 × 50 gives (w − 110, h − 60).
  const Case cases[] = {
      {"pinned to the lower-left corner", {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}},
       [](float, float) { return Rect{10, 20, 100, 50}; }},
      {"pinned to the upper-right corner by its own corner", {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}},
       [](float w, float h) { return Rect{w - 110, h - 60, 100, 50}; }},
      {"centred", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}},
       [](float w, float h) { return Rect{w / 2 - 100, h / 2 - 50, 200, 100}; }},
      {"stretched with margins", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
       [](float w, float h) { return Rect{10, 20, w - 20, h - 40}; }},
      {"a bar along the bottom", {{0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 80}},
       [](float w, float) { return Rect{0, 5, w, 80}; }},
      {"top-left anchored and pivoted, going down", {{0, 1}, {0, 1}, {0, 1}, {30, -40}, {50, 50}},
       [](float, float h) { return Rect{30, h - 90, 50, 50}; }},
      {"pivot off-centre moves the rect, not the point", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 40}},
       [](float w, float h) { return Rect{w / 2 - 25, h / 2 - 40, 100, 40}; }},
  };
  GameObject* canvas = AddCanvas();
  // The second size has another aspect ratio as well, so a formula that confused width with height
  // would show up.
  for (Vec2 screen : {Vec2{800, 600}, Vec2{2400, 1080}}) {
    Screen::SetSize(static_cast<int>(screen.x), static_cast<int>(screen.y));
    for (const Case& c : cases) {
      GameObject* o = AddElement(c.name, canvas, c.layout, false);
      ExpectRect(o->GetComponent<RectTransform>()->screenRect(), c.expected(screen.x, screen.y),
                 std::string(c.name) + " at " + std::to_string(int(screen.x)));
    }
  }
}

TEST_F(Layouts, ChildrenFollowTheirParentsRectScaleAndTurn) {
  GameObject* canvas = AddCanvas();
  // Anchors from (0, 0) to (0.5, 0.5) with no extra size make the panel a quarter of the screen:
  // 400 × 300 at first, 500 × 250 after the resize. The badge hangs in its upper right corner, 10
  // units in.
  GameObject* panel = AddElement("Panel", canvas, {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0, 0}}, false);
  GameObject* badge = AddElement("Badge", panel, {{1, 1}, {1, 1}, {1, 1}, {}, {10, 10}}, false);
  ExpectRect(badge->GetComponent<RectTransform>()->screenRect(), {390, 290, 10, 10}, "in the lower-left quarter");
  Screen::SetSize(1000, 500);
  ExpectRect(badge->GetComponent<RectTransform>()->screenRect(), {490, 240, 10, 10}, "after a resize");

  GameObject* dial = AddElement("Dial", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {200, 100}}, false);
  GameObject* needle = AddElement("Needle", dial, {{1, 0.5f}, {1, 0.5f}, {0, 0.5f}, {}, {40, 10}}, false);
  // The dial's centre is (500, 250). Doubled, it reaches x = 700, where the needle starts, and the
  // needle grows from 40 × 10 to 80 × 20.
  dial->transform()->SetLocalScale({2, 2});
  ExpectRect(needle->GetComponent<RectTransform>()->screenRect(), {700, 240, 80, 20}, "scaled about the pivot");
  // The needle's root lay 200 units right of the dial's centre; a quarter turn puts it 200 above,
  // at (500, 450), and the needle runs on upwards to y = 530. Its centre is then (500, 490).
  dial->transform()->SetLocalAngle(90);
  auto* rt = needle->GetComponent<RectTransform>();
  ExpectRect(rt->screenRect(), {490, 450, 20, 80}, "turned a quarter counter-clockwise");
  EXPECT_TRUE(rt->ContainsScreenPoint({500, 500}));
  EXPECT_FALSE(rt->ContainsScreenPoint({700, 250})) << "where it stood before the turn";
  EXPECT_NEAR(rt->ScreenCenter().x, 500, 1e-3);
  EXPECT_NEAR(rt->ScreenCenter().y, 490, 1e-3);
}

TEST_F(Layouts, ACanvasFillsTheScreenWhateverItsOwnRect) {
  GameObject* canvas = AddCanvas();
  auto* own = canvas->AddComponent<RectTransform>();
  // This size must be ignored: a canvas takes the screen's size, and its children are laid out in
  // that.
  own->sizeDelta = {5, 5};
  ExpectRect(own->screenRect(), {0, 0, 800, 600}, "the canvas");
  GameObject* full = AddElement("Full", canvas, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {0, 0}}, false);
  ExpectRect(full->GetComponent<RectTransform>()->screenRect(), {0, 0, 800, 600}, "a stretched child");
  GameObject* group = scene().CreateObject("Group", canvas->transform());  // no rect of its own: passes it on
  GameObject* inner = AddElement("Inner", group, {{1, 1}, {1, 1}, {1, 1}, {}, {20, 20}}, false);
  ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), {780, 580, 20, 20}, "through a plain object");
}

TEST_F(Layouts, SetSizeKeepsTheAnchorsAndSetParentKeepsTheScreenPlace) {
  GameObject* canvas = AddCanvas();
  GameObject* bar = AddElement("Bar", canvas, {{0, 0}, {1, 0}, {0, 0}, {}, {-100, 30}}, false);
  auto* barRect = bar->GetComponent<RectTransform>();
  barRect->SetSize({400, 50});
  // The anchors span the 800-unit width, so a width of 400 is stored as 400 − 800 = −400.
  // Vertically they coincide, and 50 is stored as it is.
  EXPECT_EQ(barRect->sizeDelta, (Vec2{-400, 50}));
  EXPECT_EQ(barRect->anchorMax, (Vec2{1, 0}));
  ExpectRect(barRect->screenRect(), {0, 0, 400, 50}, "resized bar");

  GameObject* from = AddElement("From", canvas, {{0, 1}, {0, 1}, {0, 1}, {100, -100}, {300, 300}}, false);
  GameObject* to = AddElement("To", canvas, {{1, 0}, {1, 0}, {1, 0}, {-50, 50}, {200, 200}}, false);
  GameObject* item = AddElement("Item", from, {{0, 1}, {0, 1}, {0, 1}, {20, -30}, {60, 40}}, false);
  auto* itemRect = item->GetComponent<RectTransform>();
  Rect before = itemRect->screenRect();
  // The item's upper left corner is at (120, 470) on the screen and that of the new parent at
  // (550, 250). To stay in place, the item's x offset must become 120 − 550 = −430.
  itemRect->SetParent(to->transform());
  EXPECT_EQ(item->Parent(), to);
  ExpectRect(itemRect->screenRect(), before, "moved to another container");
  EXPECT_NEAR(itemRect->anchoredPosition.x, 120 - 550, 1e-3);
  // The same −430 now counts from the old parent's corner, so this time the item does move on the
  // screen.
  itemRect->SetParent(from->transform(), false);
  EXPECT_NEAR(itemRect->anchoredPosition.x, 120 - 550, 1e-3) << "without keeping the place the fields stay";
}

TEST_F(Layouts, SafeAreaFitterFollowsTheSafeArea) {
  GameObject* canvas = AddCanvas();
  GameObject* safe = AddElement("Safe", canvas, {}, false);
  auto* rt = safe->GetComponent<RectTransform>();
  // Set before the fitter is added, because the first check expects it to fit at that moment,
  // without a frame.
  Screen::SetSafeArea({40, 0, 720, 580});
  safe->AddComponent<SafeAreaFitter>();
  ExpectRect(rt->screenRect(), {40, 0, 720, 580}, "fitted when added");
  Screen::SetSize(1000, 500);
  // Starts 20 units up and reaches far past the 1000 × 500 screen; what remains after clipping is
  // 500 − 20 = 480 high.
  Screen::SetSafeArea({0, 20, 2000, 2000});
  Frames(1);
  ExpectRect(rt->screenRect(), {0, 20, 1000, 480}, "refitted, clipped to the screen");
}

}  // namespace
