#include <gtest/gtest.h>

#include "engine/hud/joystick.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/submarine/player_control.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The shipped dive at its two ends: the sea is closed, and a submarine driven against
// either end stays in the water where it can swim away again.
class SeaEdgesTest : public ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    Open("SampleScene");
    pc_ = scene().FindObjectOfType<game::PlayerControl>();
    ASSERT_NE(pc_, nullptr);
    pc_->AllLives = pc_->Lives = 100;  // the walls may cost lives; this is about where it ends up
  }
  void TearDown() override {
    eng::Joystick::SetScriptedInput(std::nullopt);
    ShippedSceneTest::TearDown();
  }
  eng::Transform* Body() { return pc_->Player.Get(); }
  void PlaceAt(eng::Vec2 at) {
    Body()->SetPosition({at.x, at.y, 0});
    Body()->SetAngle(0);
    Body()->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
  }
  // Holds the stick at STICK for SECONDS; the briefing's pauses of the controls are lifted.
  void Drive(eng::Vec2 stick, float seconds) {
    eng::Joystick::SetScriptedInput(stick);
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      pc_->CanRotate = true;
      Frames(1);
    }
  }
  game::PlayerControl* pc_ = nullptr;
};

TEST_F(SeaEdgesTest, TheShoreBehindThePierSendsTheSubmarineBackIntoTheSea) {
  Drive({-1, 0}, 8);
  const eng::Vec3 p = Body()->position();
  EXPECT_GT(p.x, -26.0f) << "it never gets onto the land behind the bank";
  Drive({0, 0}, 3);
  EXPECT_LT(Body()->position().y, 0.0f) << "it lies back in the water";
  const float x = Body()->position().x;
  Drive({1, 0}, 3);
  EXPECT_GT(Body()->position().x, x + 10) << "and swims away";
}

TEST_F(SeaEdgesTest, TheSeaEndsAtACliffOnTheRight) {
  PlaceAt({1280, -30});
  Drive({1, 0}, 8);
  EXPECT_LT(Body()->position().x, 1302.0f);
  const float x = Body()->position().x;
  Drive({-1, 0}, 3);
  EXPECT_LT(Body()->position().x, x - 10);
}

}  // namespace
