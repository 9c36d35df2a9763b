#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/hud/canvas.h"
#include "engine/hud/canvas_group.h"
#include "engine/hud/event_system.h"
#include "engine/hud/image.h"
#include "engine/hud/joystick.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/screen.h"
#include "support/engine_fixture.h"

// An engine with an 800 × 600 screen and helpers that build HUD trees by hand.
class HudTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::Screen::SetSize(800, 600);
    eng::Joystick::SetScriptedInput(std::nullopt);
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Screen::SetSize(800, 600);
  }

  eng::GameObject* AddCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    eng::GameObject* o = scene().CreateObject(name);
    o->AddComponent<eng::Canvas>()->sortingOrder = sortingOrder;
    return o;
  }

  struct Layout {
    eng::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position, size{100, 100};
  };
  eng::GameObject* AddElement(const std::string& name, eng::GameObject* parent, const Layout& l, bool image = true) {
    eng::GameObject* o = scene().CreateObject(name, parent ? parent->transform() : nullptr);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->anchorMin = l.anchorMin;
    rt->anchorMax = l.anchorMax;
    rt->pivot = l.pivot;
    rt->anchoredPosition = l.position;
    rt->sizeDelta = l.size;
    if (image) o->AddComponent<eng::Image>();
    return o;
  }
  // An element covering R (its parent's space, from the parent's lower-left corner).
  eng::GameObject* AddBox(const std::string& name, eng::GameObject* parent, eng::Rect r, bool image = true) {
    return AddElement(name, parent, {{0, 0}, {0, 0}, {0, 0}, r.min(), r.size()}, image);
  }

  eng::EventSystem& events() { return eng::EventSystem::Get(); }
  // Down and up at AT, delivered by one frame.
  void Tap(int pointer, eng::Vec2 at) {
    events().PointerDown(pointer, at);
    events().PointerUp(pointer, at);
    Frames(1);
  }
};

// Records the pointer hooks it gets as "label.hook" in one shared journal.
class HookJournal {
 public:
  static std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
  }
  static void Clear() { Lines().clear(); }
};
