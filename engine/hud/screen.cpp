/*
 * Keeps one screen size and safe area for the process and holds the area within the screen.
 */
#include "engine/hud/screen.h"
#include "engine/core/check.h"

#include <algorithm>

namespace eng {
namespace {

struct ScreenState {
  int width = 1280, height = 720;
  Rect safeArea{0, 0, 1280, 720};
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

}  // namespace

int Screen::width() { return State().width; }
int Screen::height() { return State().height; }
Vec2 Screen::size() { return {static_cast<float>(State().width), static_cast<float>(State().height)}; }
Rect Screen::safeArea() { return State().safeArea; }

void Screen::SetSize(int width, int height) {
  SHEEP_CHECK(width >= 1 && height >= 1, "a screen has at least one pixel");
  ScreenState& s = State();
  s.width = width;
  s.height = height;
  // An old area could reach past the new size, so a caller sets the safe area after the size.
  s.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

void Screen::SetSafeArea(Rect area) {
  ScreenState& s = State();
  Vec2 lo{std::clamp(area.xMin(), 0.0f, float(s.width)), std::clamp(area.yMin(), 0.0f, float(s.height))};
  // Clamping from LO up makes an area off the screen empty, not negative: x from 1300 to 1400 on a
  // width of 1280 becomes 1280 to 1280.
  Vec2 hi{std::clamp(area.xMax(), lo.x, float(s.width)), std::clamp(area.yMax(), lo.y, float(s.height))};
  s.safeArea = Rect::MinMax(lo, hi);
}

}  // namespace eng
