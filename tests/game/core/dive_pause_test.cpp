#include <gtest/gtest.h>

#include "engine/hud/canvas.h"
#include "game/core/button_menu.h"
#include "game/inventory/functionalities.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The pause of the shipped dive, among the other screens drawn over the dive.
class DivePauseTest : public ShippedSceneTest {
 protected:
  eng::GameObject* PausePanel() {
    game::ButtonMenu* pause = Get<game::ButtonMenu>("Pause");
    return pause ? pause->PauseMenu.Get() : nullptr;
  }
  bool Paused() { return eng::Time::timeScale == 0 && PausePanel() && PausePanel()->activeSelf(); }
  // The canvas that holds OBJECT.
  static const eng::Canvas* CanvasOf(const eng::GameObject& object) {
    for (const eng::Transform* t = object.transform(); t; t = t->parent())
      if (const eng::Canvas* c = t->gameObject()->GetComponent<eng::Canvas>()) return c;
    return nullptr;
  }
};

TEST_F(DivePauseTest, ThePauseButtonHidesBehindTheInventoryAndThePanelCoversEveryOtherScreen) {
  Open("SampleScene");
  Frames(60);  // a briefing line is on screen
  ASSERT_TRUE(scene().Find("PauseButton")) << "the pause button is there from the start of the dive";
  Tap("PauseButton");
  ASSERT_TRUE(Paused());
  // Whatever else is shown (speech boxes, mission panels, notices, the inventory), the
  // pause panel is drawn over it and takes the finger.
  const eng::Canvas* pause = CanvasOf(*PausePanel());
  ASSERT_NE(pause, nullptr);
  for (const eng::Canvas* c : eng::Canvas::InDrawingOrder()) {
    if (c != pause) {
      EXPECT_LT(c->sortingOrder, pause->sortingOrder) << c->gameObject()->name;
    }
  }
  Tap("Resume");
  ASSERT_FALSE(Paused());

  game::Functionalities* inventory = scene().FindObjectOfType<game::Functionalities>();
  ASSERT_NE(inventory, nullptr);
  inventory->ShowMyInventory(true);
  Frames(1);
  EXPECT_FALSE(scene().Find("PauseButton")) << "no pause button over the open inventory";
  eng::InputDevices::Get().SetControl(eng::InputControl::Key(SDL_SCANCODE_ESCAPE), true);
  Frames(1);
  eng::InputDevices::Get().SetControl(eng::InputControl::Key(SDL_SCANCODE_ESCAPE), false);
  Frames(1);
  EXPECT_TRUE(Paused()) << "the back key still pauses";
  Tap("Resume");
  inventory->ShowMyInventory(false);
  Frames(1);
  EXPECT_TRUE(scene().Find("PauseButton")) << "the pause button is back with the HUD";
}

}  // namespace
