#include <gtest/gtest.h>

#include <cmath>

#include "engine/hud/joystick.h"
#include "engine/hud/rect_transform.h"
#include "engine/input/input_devices.h"
#include "engine/render/virtual_camera.h"
#include "game/core/manager_game.h"
#include "game/world/game_cell.h"
#include "game/world/generator.h"
#include "game/world/monstr_cell_manager.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/submarine/player_control.h"
#include "hangar/shipped_scene_fixture.h"

namespace {

// The shipped dive, driven by the stick with the submarine put where a test needs it.
class ShippedSeaTest : public ShippedSceneTest {
 protected:
  void SetUp() override {
    ShippedSceneTest::SetUp();
    Dive();
  }
  void Dive() {
    Open("SampleScene");
    pc_ = scene().FindObjectOfType<game::PlayerControl>();
    ASSERT_NE(pc_, nullptr);
    pc_->AllLives = pc_->Lives = 100;  // walls and fish may cost lives; these tests are about places
  }
  void TearDown() override {
    eng::Joystick::SetScriptedInput(std::nullopt);
    ShippedSceneTest::TearDown();
  }
  eng::Transform* Body() { return pc_->Player.Get(); }
  // No fish come to push the submarine about: the generator makes nothing more.
  void EmptySea() { scene().FindObjectOfType<game::Generator>()->SetEnabled(false); }
  void PlaceAt(eng::Vec2 at) {
    Body()->SetPosition({at.x, at.y, 0});
    Body()->SetAngle(0);
    Body()->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 0});
  }
  // Holds the stick at STICK for SECONDS; the briefing's pauses of the controls are lifted.
  void Drive(eng::Vec2 stick, float seconds) {
    eng::Joystick::SetScriptedInput(stick);
    Swim(seconds);
  }
  void Swim(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      pc_->CanRotate = true;
      Frames(1);
    }
  }
  game::PlayerControl* pc_ = nullptr;
};

// The sea is closed at both ends, and a submarine driven against either end stays in the
// water where it can swim away again.
TEST_F(ShippedSeaTest, TheShoreBehindThePierSendsTheSubmarineBackIntoTheSea) {
  EmptySea();
  Drive({-1, 0}, 8);
  const eng::Vec3 p = Body()->position();
  EXPECT_GT(p.x, -26.0f) << "it never gets onto the land behind the bank";
  Drive({0, 0}, 3);
  EXPECT_LT(Body()->position().y, 0.0f) << "it lies back in the water";
  const float x = Body()->position().x;
  Drive({1, 0}, 3);
  EXPECT_GT(Body()->position().x, x + 10) << "and swims away";
}

TEST_F(ShippedSeaTest, TheSeaEndsAtACliffOnTheRight) {
  EmptySea();
  PlaceAt({1268, -30});
  Drive({1, 0}, 8);
  EXPECT_LT(Body()->position().x, 1290.0f);
  const float x = Body()->position().x;
  Drive({-1, 0}, 3);
  EXPECT_LT(Body()->position().x, x - 10);
}

// On a desktop the keys W, A, S and D steer through the on-screen stick.
TEST_F(ShippedSeaTest, TheKeysSteerTheSubmarineThroughTheStick) {
  eng::GameObject* stickObject = scene().Find("Joystick");
  ASSERT_NE(stickObject, nullptr);
  stickObject->SetActive(true);  // the briefing shows it a little later
  auto* stick = stickObject->GetComponent<eng::Joystick>();
  eng::InputDevices& keys = eng::InputDevices::Get();
  PlaceAt({30, -15});
  Body()->SetAngle(150);  // nose up and back, as after a tumble
  const float x = Body()->position().x;
  keys.PressKey(SDL_SCANCODE_D);
  Swim(3);
  EXPECT_NEAR(stick->Value().x, 1, 1e-4f);
  EXPECT_GT(Body()->position().x, x + 5) << "it swims right";
  EXPECT_NEAR(Body()->angle(), 0, 2) << "levelled out";
  keys.ReleaseKey(SDL_SCANCODE_D);
  Swim(0.05f);
  EXPECT_EQ(stick->Value(), eng::Vec2(0, 0)) << "letting go lets go of the stick";
  keys.PressKey(SDL_SCANCODE_W);
  keys.PressKey(SDL_SCANCODE_A);
  Swim(0.05f);
  EXPECT_NEAR(stick->Value().x, -0.7071f, 1e-4f);
  EXPECT_NEAR(stick->Value().y, 0.7071f, 1e-4f);
  keys.ReleaseKey(SDL_SCANCODE_W);
  keys.ReleaseKey(SDL_SCANCODE_A);
  Swim(0.05f);
  stick->SetInput({0, -1});  // a value the keys did not set is left alone
  Swim(0.05f);
  EXPECT_EQ(stick->Value(), eng::Vec2(0, -1));
}

// A gamepad's left stick steers through the on-screen stick, which shows the push.
TEST_F(ShippedSeaTest, TheGamepadsLeftStickSteersTheSubmarineThroughTheStick) {
  eng::GameObject* stickObject = scene().Find("Joystick");
  ASSERT_NE(stickObject, nullptr);
  stickObject->SetActive(true);
  auto* stick = stickObject->GetComponent<eng::Joystick>();
  eng::RectTransform* handle = stick->handle.Get();
  ASSERT_NE(handle, nullptr);
  eng::InputDevices& pad = eng::InputDevices::Get();
  auto move = [&pad](SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERAXISMOTION;
    event.caxis.which = 4;
    event.caxis.axis = static_cast<Uint8>(axis);
    event.caxis.value = value;
    EXPECT_TRUE(pad.HandleEvent(event));
  };
  PlaceAt({60, -15});
  Body()->SetAngle(-30);  // nose down, as after a tumble
  move(SDL_CONTROLLER_AXIS_LEFTX, 3000);  // a worn stick at rest
  move(SDL_CONTROLLER_AXIS_LEFTY, -2000);
  Swim(0.05f);
  EXPECT_EQ(stick->Value(), eng::Vec2(0, 0)) << "a rest within the dead zone does not steer";

  const float x = Body()->position().x;
  move(SDL_CONTROLLER_AXIS_LEFTX, -32768);
  move(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Swim(3);
  EXPECT_NEAR(stick->Value().x, -1, 1e-4f);
  EXPECT_LT(handle->anchoredPosition.x, 0) << "the on-screen stick shows the push";
  EXPECT_LT(Body()->position().x, x - 5) << "it swims left";
  EXPECT_NEAR(std::remainder(Body()->angle(), 360.0f), 0, 3) << "levelled out (it faces left by mirroring)";

  move(SDL_CONTROLLER_AXIS_LEFTX, 16384);  // half way right and up
  move(SDL_CONTROLLER_AXIS_LEFTY, -16384);
  Swim(0.05f);
  EXPECT_GT(stick->Value().x, 0.3f);
  EXPECT_GT(stick->Value().y, 0.3f);
  EXPECT_LT(stick->Value().Length(), 0.9f) << "a half push is less than a full one";

  move(SDL_CONTROLLER_AXIS_LEFTX, 0);
  move(SDL_CONTROLLER_AXIS_LEFTY, 0);
  Swim(0.05f);
  EXPECT_EQ(stick->Value(), eng::Vec2(0, 0)) << "letting go lets go of the stick";
  EXPECT_EQ(handle->anchoredPosition, eng::Vec2(0, 0));
  pad.PressKey(SDL_SCANCODE_S);  // the keys still steer while the pad rests
  Swim(0.05f);
  EXPECT_NEAR(stick->Value().y, -1, 1e-4f);
  pad.ReleaseKey(SDL_SCANCODE_S);
}

// The object of the sea nearest to AT that came from the cell table, or null.
eng::GameObject* GeneratedNear(eng::Scene& scene, eng::Vec2 at, float within) {
  eng::GameObject* best = nullptr;
  float bestDistance = within;
  for (game::MonstrCellManager* link : scene.FindObjectsOfType<game::MonstrCellManager>()) {
    if (!link->ParentCell) continue;
    const float d = (link->transform()->position().xy() - at).Length();
    if (d < bestDistance) best = link->gameObject(), bestDistance = d;
  }
  return best;
}

// What the player sees stays: a barrel whose cell has left the probe area while it is
// still on the screen of a zoomed-out view goes only once the view has left it too.
TEST_F(ShippedSeaTest, ABarrelInViewOutlivesItsCellLeavingTheProbeArea) {
  scene().Find("FollowCamera")->GetComponent<eng::VirtualCamera>()->orthographicSize = 13;
  PlaceAt({166, -52});
  Drive({0, 0}, 1.5f);
  eng::GameObject* barrel = GeneratedNear(scene(), {168.3f, -51.9f}, 1);
  ASSERT_NE(barrel, nullptr) << "the table's barrel at (168.3, -51.9)";
  const eng::Ref<eng::GameObject> kept(barrel);
  PlaceAt({139, -52});  // three cells to the left: the barrel's cell is out of range
  Drive({0, 0}, 0.1f);
  EXPECT_TRUE(kept) << "gone while the view was still on it";
  Drive({0, 0}, 3);  // the view follows the submarine and leaves the barrel behind
  PlaceAt({129, -52});
  Drive({0, 0}, 0.1f);
  EXPECT_FALSE(kept) << "out of range and out of view";
}

// Every dive is a new start for the sea: a barrel seen in one dive, and the story's own
// barrel, are there again in the next dive of the same launch.
TEST_F(ShippedSeaTest, TheNextDiveOfALaunchFindsTheSeaAfresh) {
  game::GameCell* table = scene().FindObjectOfType<game::Generator>()->W_GameCell.Get();
  ASSERT_NE(table, nullptr);
  for (int dive = 1; dive <= 2; ++dive) {
    SCOPED_TRACE("dive " + std::to_string(dive));
    if (dive > 1) Dive();
    // The first story cell (the expedition's barrel) is unlocked as its step would.
    table->gameCell[0].CanShowStoryObject = true;
    PlaceAt({166, -52});
    Drive({0, 0}, 0.5f);
    EXPECT_NE(GeneratedNear(scene(), {168.3f, -51.9f}, 1), nullptr) << "the table's barrel at (168.3, -51.9)";
    PlaceAt({12, -15.4f});
    Drive({0, 0}, 0.5f);
    EXPECT_NE(scene().Find("ExpeditionFuel"), nullptr) << "the story's barrel";
  }
}

// The three ends of a dive that only the sea itself gives: each place is in the dive, and
// swimming into it ends the dive with its own cause.
TEST_F(ShippedSeaTest, ThePineappleHouseTheKrakenAndTheMermaidEachEndTheDive) {
  using Cause = game::ManagerGame::TypeOfDie;
  struct Case {
    const char* place;
    eng::Vec2 from, stick;
    Cause cause;
  };
  const Case cases[] = {
      {"HomeSpanch", {344, -174.5f}, {1, 0}, Cause::SpanchBob},
      {"Kraken", {732, -270}, {1, 0}, Cause::Kraken},
      {"PeepingTom", {1132, -114}, {1, 0}, Cause::PeepingTom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Dive();
    ASSERT_NE(scene().Find(c.place), nullptr);
    game::ManagerGame::PlayerDie = Cause::NoFuel;
    PlaceAt(c.from);
    for (int i = 0; i < 4 * 60 && scene().name() == "SampleScene"; ++i) {
      eng::Joystick::SetScriptedInput(c.stick);
      pc_->CanRotate = true;
      Frames(1);
    }
    EXPECT_EQ(scene().name(), "Die_Scene");
    EXPECT_EQ(game::ManagerGame::PlayerDie, c.cause);
  }
}

}  // namespace
