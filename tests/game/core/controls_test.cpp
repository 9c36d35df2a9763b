/*
 * Follows input from a key or button to the handlers of two wrappers, _Controls with three actions
 * and Controls with one. Presses change the shared InputDevices, InputSystem::Update turns that
 * state into action events, and the handlers append lines to a list whose exact order is compared.
 * A wrapper, or its Main map, has to be enabled before presses reach its handlers. The device
 * state is global, so the fixture clears it before and after each test.
 */
#include "game/core/controls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/input_actions.h"
#include "game/core/_controls.h"

using namespace game;
using eng::CallbackContext;
using eng::InputActionType;
using eng::InputDevices;
using eng::InputSystem;
using Lines = std::vector<std::string>;

namespace {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  // The update after the reset carries the cleared state through the input system, so a key left
  // down by one test is not still held in the next.
  static void Fresh() {
    InputDevices::Get().Reset();
    InputSystem::Update();
  }
  // Runs one update per key, so presses arrive one after another. Tests that need several changes
  // in the same update call InputDevices directly and update once.
  static void Press(SDL_Scancode key) {
    InputDevices::Get().PressKey(key);
    InputSystem::Update();
  }
  static void Release(SDL_Scancode key) {
    InputDevices::Get().ReleaseKey(key);
    InputSystem::Update();
  }
};

// Stands for the game's listeners: a wrapper made with the component, handlers on
// single actions, enabled and disabled with it.
struct Listener {
  // The handlers are bound to this, so a Listener must stay at its address while they are
  // attached. Only Fire1 is also heard on canceled, which is where the "stop" lines come from.
  explicit Listener(std::string name, Lines& calls) : name(std::move(name)), calls(calls) {
    controls.Main().Fire1().performed += eng::Bind<&Listener::Fire>(this);
    controls.Main().Fire1().canceled += eng::Bind<&Listener::StopFire>(this);
    controls.Main().PlayerAction().performed += eng::Bind<&Listener::Act>(this);
    controls.Main().Escape().performed += eng::Bind<&Listener::Back>(this);
  }
  void Fire(const CallbackContext&) { calls.push_back(name + " fire"); }
  void StopFire(const CallbackContext&) { calls.push_back(name + " stop"); }
  void Act(const CallbackContext&) { calls.push_back(name + " act"); }
  void Back(const CallbackContext&) { calls.push_back(name + " back"); }

  std::string name;
  Lines& calls;
  // Declared last and so destroyed first, while the name and the list that its handlers use still
  // exist.
  _Controls controls;
};

// Attached through SetCallbacks rather than to single events: one method per action gets the
// started, performed and canceled phases alike. Pressing and releasing the fire key therefore
// records three lines, where a Listener records two.
struct Receiver : _Controls::IMainActions {
  explicit Receiver(std::string name, Lines& calls) : name(std::move(name)), calls(calls) {}
  void Record(const char* action, const CallbackContext& c) {
    calls.push_back(name + " " + action + " " + eng::ToString(c.phase()));
  }
  void OnFire1(const CallbackContext& c) override { Record("Fire1", c); }
  void OnPlayerAction(const CallbackContext& c) override { Record("PlayerAction", c); }
  void OnEscape(const CallbackContext& c) override { Record("Escape", c); }
  std::string name;
  Lines& calls;
};

TEST_F(ControlsTest, DefinitionHasTheThreeActionsOfMain) {
  struct Expected {
    const char* name;
    InputActionType type;
    // True for Fire1 alone: it looks at controls already held when it is enabled. The next test
    // shows the effect.
    bool initialStateCheck;
    // Compared as a list, so the order of the bindings counts as well as their paths.
    Lines paths;
  };
  const Expected expected[] = {
      {"Fire1", InputActionType::Value, true, {"<Gamepad>/buttonWest", "<Keyboard>/numpad4"}},
      {"PlayerAction", InputActionType::Button, false, {"<Gamepad>/buttonEast", "<Keyboard>/numpad6"}},
      {"Escape", InputActionType::Button, false, {"<Keyboard>/escape", "<Gamepad>/select"}},
  };
  _Controls controls;
  EXPECT_EQ(controls.asset->name(), "_Controls");
  std::vector<eng::InputAction*> actions(controls.begin(), controls.end());
  // Stops the test here on a wrong count, since the loop uses the same index into expected, which
  // has three entries.
  ASSERT_EQ(actions.size(), 3u);
  for (size_t i = 0; i < actions.size(); ++i) {
    const eng::InputAction& action = *actions[i];
    SCOPED_TRACE(action.name());
    EXPECT_EQ(action.name(), expected[i].name);
    EXPECT_EQ(action.actionMap().name(), "Main");
    EXPECT_EQ(action.type(), expected[i].type);
    EXPECT_EQ(action.expectedControlType(), "Button");
    EXPECT_EQ(action.wantsInitialStateCheck(), expected[i].initialStateCheck);
    Lines paths;
    for (const eng::InputBinding& binding : action.bindings()) {
      paths.push_back(binding.path);
      EXPECT_EQ(binding.groups, Lines{"New control scheme"});
    }
    EXPECT_EQ(paths, expected[i].paths);
  }
  // Addresses are compared, not contents: the accessor and the lookup must give the very same
  // action, whether it is named with its map or without.
  EXPECT_EQ(&controls.Main().Fire1(), controls.FindAction("Main/Fire1"));
  EXPECT_EQ(&controls.Main().PlayerAction(), controls.FindAction("PlayerAction"));
  EXPECT_EQ(&controls.Main().Escape(), controls.FindAction("Escape"));
  EXPECT_EQ(&static_cast<eng::InputActionMap&>(controls.Main()), &controls.Main().Get());
  EXPECT_TRUE(controls.Contains(&controls.Main().Escape()));
  // Three actions with two bindings each.
  EXPECT_EQ(controls.bindings().size(), 6u);

  const eng::InputControlScheme& scheme = controls.NewcontrolschemeScheme();
  EXPECT_EQ(&scheme, &controls.controlSchemes().at(0));
  EXPECT_EQ(scheme.name, "New control scheme");
  EXPECT_EQ(scheme.bindingGroup, "New control scheme");
  ASSERT_EQ(scheme.deviceRequirements.size(), 2u);
  EXPECT_EQ(scheme.deviceRequirements[0].controlPath, "<Keyboard>");
  EXPECT_EQ(scheme.deviceRequirements[1].controlPath, "<Gamepad>");
  EXPECT_FALSE(scheme.deviceRequirements[0].isOptional);
  EXPECT_FALSE(scheme.deviceRequirements[1].isOptional);
  eng::InputAction* action = nullptr;
  // All six bindings carry this group, so the search stops at the first: index 0, with action set
  // to Fire1.
  EXPECT_EQ(controls.FindBinding(eng::InputBinding::MaskByGroup("New control scheme"), action), 0);
  EXPECT_EQ(action, &controls.Main().Fire1());
}

TEST_F(ControlsTest, HeldFireKeyFiresAtOnceButActAndBackNeedAFreshPress) {
  // The keys go down and are taken in by an update before the wrapper exists, so for the listener
  // they are held keys and not new presses.
  InputDevices::Get().PressKey(SDL_SCANCODE_KP_4);
  InputDevices::Get().PressKey(SDL_SCANCODE_KP_6);
  InputDevices::Get().PressKey(SDL_SCANCODE_ESCAPE);
  InputSystem::Update();
  Lines calls;
  Listener weapon("weapon", calls);
  weapon.controls.Enable();
  InputSystem::Update();
  EXPECT_EQ(calls, Lines{"weapon fire"});

  // Numpad 6 and escape never performed, so letting them go records nothing; letting go of numpad
  // 4 ends the fire and gives "weapon stop". After that a fresh press works for both.
  Release(SDL_SCANCODE_KP_6);
  Release(SDL_SCANCODE_ESCAPE);
  Release(SDL_SCANCODE_KP_4);
  Press(SDL_SCANCODE_KP_6);
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(calls, (Lines{"weapon fire", "weapon stop", "weapon act", "weapon back"}));
}

TEST_F(ControlsTest, TwoWrappersBothReceiveTheSamePress) {
  Lines calls;
  Listener player("player", calls), menu("menu", calls);
  player.controls.Enable();
  menu.controls.Enable();
  Press(SDL_SCANCODE_KP_6);
  // SDL's X is the left face button, <Gamepad>/buttonWest, which is the other binding of Fire1.
  // Within each press the lines come in the order in which the wrappers were enabled.
  InputDevices::Get().PressButton(SDL_CONTROLLER_BUTTON_X);
  InputSystem::Update();
  EXPECT_EQ(calls, (Lines{"player act", "menu act", "player fire", "menu fire"}));
}

TEST_F(ControlsTest, DisabledWrapperHearsNothing) {
  Lines calls;
  Listener on("on", calls), off("off", calls);
  on.controls.Enable();
  off.controls.Enable();
  off.controls.Disable();
  EXPECT_FALSE(off.controls.Main().enabled());
  Press(SDL_SCANCODE_ESCAPE);
  Release(SDL_SCANCODE_ESCAPE);
  // The map can be switched on by itself after the whole wrapper was disabled. No key is pressed
  // until it is off again, so "off" still records nothing.
  off.controls.Main().Enable();
  EXPECT_TRUE(off.controls.Main().enabled());
  off.controls.Main().Disable();
  Press(SDL_SCANCODE_KP_6);
  EXPECT_EQ(calls, (Lines{"on back", "on act"}));
}

TEST_F(ControlsTest, BackKeyOfThePhoneIsEscape) {
  Lines calls;
  Listener menu("menu", calls);
  menu.controls.Enable();
  // SDL reports Android's back button as its own scancode. Fed in as a raw event, it has to reach
  // Escape, whose bindings name only the escape key and the gamepad's select button.
  SDL_Event back{};
  back.type = SDL_KEYDOWN;
  back.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
  InputDevices::Get().HandleEvent(back);
  InputSystem::Update();
  EXPECT_EQ(calls, Lines{"menu back"});
}

TEST_F(ControlsTest, SetCallbacksReplacesTheReceiver) {
  Lines calls;
  Receiver first("first", calls), second("second", calls);
  _Controls controls;
  controls.Enable();
  controls.Main().SetCallbacks(&first);
  Press(SDL_SCANCODE_KP_4);
  Release(SDL_SCANCODE_KP_4);
  EXPECT_EQ(calls, (Lines{"first Fire1 Started", "first Fire1 Performed", "first Fire1 Canceled"}));
  calls.clear();

  // The first receiver must be detached here, or "first" lines would appear among those below; a
  // second attachment of the same receiver would double each line.
  controls.Main().SetCallbacks(&second);
  controls.Main().SetCallbacks(&second);  // the same receiver again is still one receiver
  Press(SDL_SCANCODE_KP_6);
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(calls, (Lines{"second PlayerAction Started", "second PlayerAction Performed", "second Escape Started",
                          "second Escape Performed"}));
  calls.clear();

  // Handlers of others on the same actions stay when the receiver goes.
  int direct = 0;
  controls.Main().Escape().performed.Add([&](const CallbackContext&) { ++direct; });
  controls.Main().SetCallbacks(nullptr);
  // Escape is still held from above, so it has to be let go before a new press can count. The
  // cancel reaches no receiver, and the press raises direct to 1.
  Release(SDL_SCANCODE_ESCAPE);
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(calls, Lines{});
  EXPECT_EQ(direct, 1);
  // Only started and canceled are expected to be empty, since the direct handler is still on the
  // performed event of Escape.
  for (eng::InputAction* action : controls) {
    EXPECT_EQ(action->started.Count(), 0) << action->name();
    EXPECT_EQ(action->canceled.Count(), 0) << action->name();
  }
}

TEST_F(ControlsTest, DisposedWrapperStopsAndDestroyingOneInItsHandlerIsSafe) {
  Lines calls;
  auto doomed = std::make_unique<Listener>("doomed", calls);
  Listener other("other", calls);
  doomed->controls.Enable();
  other.controls.Enable();
  // Added after the listener's own handler, so "doomed back" is recorded before the wrapper goes.
  // The handler destroys the very event that is calling it; the call must get through that, and
  // the other wrapper must still receive the same press.
  doomed->controls.Main().Escape().performed.Add([&](const CallbackContext&) { doomed.reset(); });
  Press(SDL_SCANCODE_ESCAPE);
  EXPECT_EQ(doomed, nullptr);
  EXPECT_EQ(calls, (Lines{"doomed back", "other back"}));

  calls.clear();
  Press(SDL_SCANCODE_KP_4);
  // The fire key is down, so disposing brings the "other stop" line. The release and press that
  // follow must add nothing.
  other.controls.Dispose();
  EXPECT_TRUE(other.controls.asset->destroyed());
  EXPECT_FALSE(other.controls.Main().enabled());
  Release(SDL_SCANCODE_KP_4);
  Press(SDL_SCANCODE_KP_4);
  EXPECT_EQ(calls, (Lines{"other fire", "other stop"})) << "disposing cancels what is in progress, then nothing";
}

TEST_F(ControlsTest, OlderWrapperFiresFromTheSouthButtonAndNumpad4) {
  Controls controls;
  EXPECT_EQ(controls.asset->name(), "Controls");
  EXPECT_EQ(controls.NewcontrolschemeScheme().name, "New control scheme");
  std::vector<eng::InputAction*> actions(controls.begin(), controls.end());
  ASSERT_EQ(actions.size(), 1u);
  EXPECT_EQ(actions[0], &controls.Main().Fire1());

  // Keeps only the performed phase, so each shot leaves one line: the path of the control that
  // caused it.
  struct Fire : Controls::IMainActions {
    void OnFire1(const CallbackContext& c) override {
      if (c.performed()) paths.push_back(c.controlPath());
    }
    Lines paths;
  } receiver;
  controls.Main().SetCallbacks(&receiver);
  controls.Main().Enable();
  // X fires in _Controls but is not bound here, so only A, the south button, is recorded although
  // both are down.
  InputDevices::Get().PressButton(SDL_CONTROLLER_BUTTON_X);
  InputDevices::Get().PressButton(SDL_CONTROLLER_BUTTON_A);
  InputSystem::Update();
  // Not followed by an update of its own: the release of A and the press of numpad 4 arrive
  // together in the update inside Press.
  InputDevices::Get().ReleaseButton(SDL_CONTROLLER_BUTTON_A);
  Press(SDL_SCANCODE_KP_4);
  EXPECT_EQ(receiver.paths, (Lines{"<Gamepad>/buttonSouth", "<Keyboard>/numpad4"}));
}

}  // namespace
