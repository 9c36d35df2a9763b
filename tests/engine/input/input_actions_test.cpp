/*
 * Presses and releases simulated keys and gamepad buttons and checks which notifications the input
 * actions send, in what order and with what values. Tests parse an action set from JSON, attach a
 * Recorder or logging lambdas, enable the set and then press controls. Changes wait in the shared
 * InputDevices until InputSystem::Update delivers them to the enabled sets, so expectations on
 * notifications come after an update, except where disabling an action cancels it on the spot. The
 * last two tests cover lookups in a set and the errors raised for malformed definitions. Device
 * state outlives a test, so the fixture clears it on both sides.
 */
#include "engine/input/input_actions.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/data_error.h"

using namespace eng;
using nlohmann::json;

namespace {

// One map "M" with an action "A" of TYPE bound to numpad 4 and the gamepad's west
// button, and a button "B" bound to escape.
json Definition(const char* type, bool initialStateCheck = false) {
  // The order here is relied on below: the west button is A's binding 1, escape is the third
  // binding of the set, and error messages list the groups as Pad, Keys. The "?" type is a
  // placeholder that gets overwritten before the definition is returned.
  json definition = json::parse(R"({
    "name": "Test",
    "controlSchemes": [
      {"name": "Pad", "bindingGroup": "Pad", "devices": []},
      {"name": "Keys", "bindingGroup": "Keys", "devices": []}
    ],
    "maps": [{"name": "M", "actions": [
      {"name": "A", "id": "a-id", "type": "?", "bindings": [
        {"path": "<Keyboard>/numpad4", "groups": ["Keys"]},
        {"path": "<Gamepad>/buttonWest", "groups": ["Pad"]}]},
      {"name": "B", "id": "b-id", "type": "Button", "bindings": [{"path": "<Keyboard>/escape"}]}
    ]}]
  })");
  definition["maps"][0]["actions"][0]["type"] = type;
  definition["maps"][0]["actions"][0]["initialStateCheck"] = initialStateCheck;
  return definition;
}

// Every notification of an action as "phase path value".
class Recorder {
 public:
  // The three handlers capture this, so a Recorder has to stay at its address while the action can
  // still notify it.
  explicit Recorder(InputAction& action) {
    for (ActionNotification* n : {&action.started, &action.performed, &action.canceled})
      n->Add([this](const CallbackContext& c) { Record(c); });
  }
  // The value is read as an int, so a held button gives 1 and a cancel gives 0, as in "Canceled
  // <Keyboard>/numpad4 0".
  void Record(const CallbackContext& c) {
    lines.push_back(std::string(ToString(c.phase())) + " " + c.controlPath() + " " +
                    std::to_string(c.ReadValue<int>()));
  }
  // Empties the log as it returns it, so the next call yields just what was recorded in between.
  std::vector<std::string> Take() { return std::exchange(lines, {}); }
  std::vector<std::string> lines;
};

using Lines = std::vector<std::string>;

class InputActionsTest : public ::testing::Test {
 protected:
  void SetUp() override { Fresh(); }
  void TearDown() override { Fresh(); }
  // Reset itself queues a release-all change. The update after it uses that change up, so it
  // cannot reach the sets a test enables later.
  static void Fresh() {
    InputDevices::Get().Reset();
    InputSystem::Update();
  }
  static InputDevices& Devices() { return InputDevices::Get(); }
};

// Button and Value treat their controls as one: they start with the first press and cancel when
// the last control lets go. That is why numpad 4 starts the action but the west button is named in
// the cancel. PassThrough reports the changes of both controls as Performed, with 0 for a release.
TEST_F(InputActionsTest, NotificationsFollowTheActionType) {
  struct Case {
    const char* type;
    Lines expected;
  };
  const Case cases[] = {
      {"Button", {"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1", "Canceled <Gamepad>/buttonWest 0"}},
      {"Value", {"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1", "Canceled <Gamepad>/buttonWest 0"}},
      {"PassThrough",
       {"Performed <Keyboard>/numpad4 1", "Performed <Gamepad>/buttonWest 1", "Performed <Keyboard>/numpad4 0",
        "Performed <Gamepad>/buttonWest 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    auto asset = InputActionAsset::FromJson(Definition(c.type), "test.json");
    InputAction& action = *asset->FindAction("A");
    Recorder recorder(action);
    asset->Enable();
    Devices().PressKey(SDL_SCANCODE_KP_4);
    EXPECT_TRUE(recorder.lines.empty()) << "notifications wait for the update";
    InputSystem::Update();
    EXPECT_EQ(action.phase(), InputActionPhase::Performed);
    // A second control joining and the first leaving keep a button performed.
    Devices().PressButton(SDL_CONTROLLER_BUTTON_X);
    InputSystem::Update();
    Devices().ReleaseKey(SDL_SCANCODE_KP_4);
    InputSystem::Update();
    EXPECT_EQ(action.phase(), InputActionPhase::Performed);
    Devices().ReleaseButton(SDL_CONTROLLER_BUTTON_X);
    InputSystem::Update();
    // PassThrough is back in Waiting as well, although its last line was a Performed with value 0
    // and not a Canceled.
    EXPECT_EQ(action.phase(), InputActionPhase::Waiting);
    EXPECT_EQ(recorder.Take(), c.expected);
  }
}

// Both changes sit in the queue and are replayed in order. Comparing only the state at the update
// would find the key up, as before, and report nothing.
TEST_F(InputActionsTest, PressAndReleaseWithinOneFrameStillNotify) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  Recorder recorder(*asset->FindAction("A"));
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  Devices().ReleaseKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(),
            (Lines{"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1", "Canceled <Keyboard>/numpad4 0"}));
}

TEST_F(InputActionsTest, ControlHeldBeforeEnableCountsOnlyWithInitialStateCheck) {
  for (bool check : {true, false}) {
    SCOPED_TRACE(check ? "with the check" : "without the check");
    Devices().PressKey(SDL_SCANCODE_KP_4);
    // No set is enabled yet, so this update uses up the press. After Enable, the initial state
    // check is the one way left to learn that the key is down.
    InputSystem::Update();
    auto asset = InputActionAsset::FromJson(Definition("Value", check), "test.json");
    Recorder recorder(*asset->FindAction("A"));
    asset->Enable();
    EXPECT_TRUE(recorder.lines.empty()) << "the check runs at the next update";
    InputSystem::Update();
    InputSystem::Update();  // and only once
    Devices().ReleaseKey(SDL_SCANCODE_KP_4);
    InputSystem::Update();
    // Without the check the action did not see the press, so the release has nothing to cancel.
    if (check)
      EXPECT_EQ(recorder.Take(), (Lines{"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1",
                                        "Canceled <Keyboard>/numpad4 0"}));
    else
      EXPECT_EQ(recorder.Take(), Lines{}) << "a key held from before is neither pressed nor released";
    // Once the key has been up, a new press starts the action in both variants.
    Devices().PressKey(SDL_SCANCODE_KP_4);
    InputSystem::Update();
    EXPECT_EQ(recorder.Take(), (Lines{"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1"}));
    // The key is still down here. It is let go so that the next pass begins with a key that goes
    // down afresh.
    Fresh();
  }
}

TEST_F(InputActionsTest, DisableCancelsAtOnceAndSilencesTheAction) {
  auto asset = InputActionAsset::FromJson(Definition("Button", true), "test.json");
  InputAction& action = *asset->FindAction("A");
  Recorder recorder(action);
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  recorder.Take();
  asset->Disable();
  // No update runs between Disable and this check, so the cancel comes from Disable itself. It
  // reads 0 although the key is physically still held.
  EXPECT_EQ(recorder.Take(), Lines{"Canceled <Keyboard>/numpad4 0"});
  EXPECT_EQ(action.phase(), InputActionPhase::Disabled);
  EXPECT_FALSE(asset->enabled());
  // The key ends up held again, but the update below uses up both changes while the action is
  // disabled. Only the initial state check can then find the press.
  Devices().ReleaseKey(SDL_SCANCODE_KP_4);
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), Lines{});
  // Enabling again arms the initial state check once more.
  action.Enable();
  // One enabled action is enough for the set to count as enabled, even while B stays off.
  EXPECT_TRUE(asset->enabled());
  EXPECT_FALSE(asset->FindAction("B")->enabled());
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), (Lines{"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1"}));
}

// Sets are notified in order of creation, not of enabling. The second is enabled before the first
// here to tell the two apart, and the set that is not enabled hears nothing.
TEST_F(InputActionsTest, EverySetSeesTheSamePressInTheOrderTheyWereMade) {
  auto first = InputActionAsset::FromJson(Definition("Button"), "test.json");
  auto second = InputActionAsset::FromJson(Definition("Button"), "test.json");
  auto disabled = InputActionAsset::FromJson(Definition("Button"), "test.json");
  Lines order;
  first->FindAction("A")->performed.Add([&](const CallbackContext&) { order.push_back("first"); });
  second->FindAction("A")->performed.Add([&](const CallbackContext&) { order.push_back("second"); });
  disabled->FindAction("A")->performed.Add([&](const CallbackContext&) { order.push_back("disabled"); });
  second->Enable();
  first->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(order, (Lines{"first", "second"}));
}

// Reset discards the queued west button press and puts a release-all in its place. The update
// turns that into a cancel naming numpad 4, and the action goes to Waiting, not Disabled, because
// its set stays enabled.
TEST_F(InputActionsTest, ResetCancelsWhatIsInProgress) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  Recorder recorder(*asset->FindAction("A"));
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  recorder.Take();
  Devices().PressButton(SDL_CONTROLLER_BUTTON_X);  // queued, then dropped
  Devices().Reset();
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), Lines{"Canceled <Keyboard>/numpad4 0"});
  EXPECT_EQ(asset->FindAction("A")->phase(), InputActionPhase::Waiting);
}

// Both listeners write to the test's own list through the reference, so the calls of different
// objects land in one sequence.
struct Listener {
  void OnA(const CallbackContext&) { calls.push_back(name); }
  std::string name;
  Lines& calls;
};

// A bound handler is identified by its method and object, so an equal Bind finds it again, while a
// lambda is removed by the token Add returned. The list goes from one, two, one, lambda to one,
// two.
TEST_F(InputActionsTest, BoundMethodsAreRemovedByNamingThemAgain) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  ActionNotification& performed = asset->FindAction("A")->performed;
  Lines calls;
  Listener one{"one", calls}, two{"two", calls};
  performed += Bind<&Listener::OnA>(&one);
  performed += Bind<&Listener::OnA>(&two);
  performed += Bind<&Listener::OnA>(&one);
  HandlerToken lambda = performed.Add([&](const CallbackContext&) { calls.push_back("lambda"); });
  EXPECT_EQ(performed.Count(), 4);
  // Like C#'s -=: the last equal handler goes, another object's stays.
  performed -= Bind<&Listener::OnA>(&one);
  EXPECT_TRUE(performed.Remove(lambda));
  // A token that has been used up finds nothing, and Remove reports that with false instead of
  // failing.
  EXPECT_FALSE(performed.Remove(lambda));
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  // Had -= taken the first equal handler, the order would be two, one.
  EXPECT_EQ(calls, (Lines{"one", "two"}));
  EXPECT_TRUE(performed.Remove(Bind<&Listener::OnA>(&one)));
  EXPECT_FALSE(performed.Remove(Bind<&Listener::OnA>(&one)));
  EXPECT_EQ(performed.Count(), 1);
}

// On the first press, "first" removes "second" before its turn and adds "added", which has to wait
// for the next notification; "self" then runs and removes itself. The second press reaches "first"
// and "added", the two handlers left in the count.
TEST_F(InputActionsTest, HandlersChangedDuringANotification) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  ActionNotification& performed = asset->FindAction("A")->performed;
  Lines calls;
  // Zero means not added yet. The first handler tests for it so that the second press does not add
  // another copy.
  HandlerToken second = 0, added = 0;
  performed.Add([&](const CallbackContext&) {
    calls.push_back("first");
    performed.Remove(second);
    if (!added) added = performed.Add([&](const CallbackContext&) { calls.push_back("added"); });
  });
  second = performed.Add([&](const CallbackContext&) { calls.push_back("second"); });
  // Declared ahead of the Add because the lambda reads the token by reference when it runs, after
  // the assignment.
  HandlerToken self = 0;
  self = performed.Add([&](const CallbackContext&) {
    calls.push_back("self");
    performed.Remove(self);
  });
  asset->Enable();
  for (int press = 0; press < 2; ++press) {
    Devices().PressKey(SDL_SCANCODE_KP_4);
    InputSystem::Update();
    // The release lets the action cancel. Without it the second press would not perform the action
    // again.
    Devices().ReleaseKey(SDL_SCANCODE_KP_4);
    InputSystem::Update();
  }
  EXPECT_EQ(calls, (Lines{"first", "self", "first", "added"}));
  EXPECT_EQ(performed.Count(), 2);
}

TEST_F(InputActionsTest, DisablingInsideStartedSkipsPerformed) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  InputAction& action = *asset->FindAction("A");
  Recorder recorder(action);
  // Added after the recorder's handler, so Started is logged first. Disable then cancels from
  // within the notification, and the update must not go on to Performed for an action that is no
  // longer enabled.
  action.started.Add([&](const CallbackContext&) { action.Disable(); });
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), (Lines{"Started <Keyboard>/numpad4 1", "Canceled <Keyboard>/numpad4 0"}));
  EXPECT_EQ(action.phase(), InputActionPhase::Disabled);
}

// The doomed set is made first, so it is notified before the other. Destroying it skips its
// remaining handler for the same key and its B for the escape press that follows, while the other
// set receives both.
TEST_F(InputActionsTest, SetDestroyedByItsOwnHandlerStopsAtOnceAndOthersCarryOn) {
  auto doomed = InputActionAsset::FromJson(Definition("Button"), "test.json");
  auto other = InputActionAsset::FromJson(Definition("Button"), "test.json");
  Lines calls;
  doomed->FindAction("A")->performed.Add([&](const CallbackContext&) {
    calls.push_back("doomed");
    doomed->Destroy();
    doomed.reset();  // the last owner lets go inside the notification
  });
  doomed->FindAction("A")->performed.Add([&](const CallbackContext&) { calls.push_back("after destroy"); });
  doomed->FindAction("B")->performed.Add([&](const CallbackContext&) { calls.push_back("doomed B"); });
  other->FindAction("A")->performed.Add([&](const CallbackContext&) { calls.push_back("other A"); });
  other->FindAction("B")->performed.Add([&](const CallbackContext&) { calls.push_back("other B"); });
  doomed->Enable();
  other->Enable();
  // Both presses are queued for a single update, so the set disappears between two changes of the
  // same batch.
  Devices().PressKey(SDL_SCANCODE_KP_4);
  Devices().PressKey(SDL_SCANCODE_ESCAPE);
  InputSystem::Update();
  EXPECT_EQ(calls, (Lines{"doomed", "other A", "other B"}));
}

TEST_F(InputActionsTest, SetDroppedInsideACanceledHandlerOutsideTheUpdate) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  InputAction& action = *asset->FindAction("A");
  int cancels = 0;
  action.canceled.Add([&](const CallbackContext&) {
    ++cancels;
    // Gives up ownership without calling Destroy, so unlike in the test above the remaining
    // handler still runs.
    asset.reset();
  });
  action.canceled.Add([&](const CallbackContext&) { ++cancels; });
  asset->Enable();
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  action.Disable();  // the set outlives the call: the second handler runs on a live action
  // One count from each handler. The set's only owner in this test is gone by now, so action must
  // not be used after the Disable call.
  EXPECT_EQ(cancels, 2);
  EXPECT_EQ(asset, nullptr);
}

TEST_F(InputActionsTest, BindingMaskAndDevicesChooseTheDrivingBindings) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  Recorder recorder(*asset->FindAction("A"));
  asset->Enable();
  // Numpad 4 is bound in group Keys alone, so with this mask it no longer drives the action.
  asset->SetBindingMask(InputBinding::MaskByGroup("Pad"));
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), Lines{});
  // This release and the two presses below reach the action in one update. The west button goes
  // down before numpad 4, so if the device list let it through, Started would name it.
  Devices().ReleaseKey(SDL_SCANCODE_KP_4);
  asset->SetBindingMask(std::nullopt);
  asset->SetDevices(std::vector<InputDeviceKind>{InputDeviceKind::Keyboard});
  Devices().PressButton(SDL_CONTROLLER_BUTTON_X);
  Devices().PressKey(SDL_SCANCODE_KP_4);
  InputSystem::Update();
  EXPECT_EQ(recorder.Take(), (Lines{"Started <Keyboard>/numpad4 1", "Performed <Keyboard>/numpad4 1"}));
}

// An action is found by name, by map and name, or by id with or without braces. Names are
// case-sensitive, and a miss gives null unless the second argument asks for a DataError.
TEST_F(InputActionsTest, FindingActionsBindingsAndSchemes) {
  auto asset = InputActionAsset::FromJson(Definition("Button"), "test.json");
  InputAction* a = asset->FindAction("A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(asset->FindAction("M/A"), a);
  EXPECT_EQ(asset->FindAction("a-id"), a);
  EXPECT_EQ(asset->FindAction("{a-id}"), a);
  EXPECT_EQ(asset->FindAction("X/A"), nullptr);
  EXPECT_EQ(asset->FindAction("a"), nullptr);
  EXPECT_EQ(asset->FindActionMap("M")->FindAction("B"), asset->FindAction("B"));
  EXPECT_TRUE(asset->Contains(a));
  auto other = InputActionAsset::FromJson(Definition("Button"), "test.json");
  // The other set has the same names and ids, so Contains must go by the action itself.
  EXPECT_FALSE(asset->Contains(other->FindAction("A")));
  try {
    asset->FindAction("Fire1", true);
    FAIL() << "expected a DataError";
  } catch (const DataError& e) {
    EXPECT_EQ(e.file(), "test.json");
    EXPECT_NE(std::string(e.what()).find("\"Fire1\""), std::string::npos) << e.what();
  }
  EXPECT_THROW(asset->FindActionMap("Main", true), DataError);

  std::vector<InputBinding> bindings = asset->bindings();
  ASSERT_EQ(bindings.size(), 3u);
  EXPECT_EQ(bindings[2].path, "<Keyboard>/escape");
  // The JSON does not write the action's name into its bindings; it is filled in from the action
  // that holds them.
  EXPECT_EQ(bindings[2].action, "B");

  InputAction* found = nullptr;
  // The result is an index within the found action, not within the whole set. Escape is therefore
  // 0 below, although it sits at index 2 of bindings().
  EXPECT_EQ(asset->FindBinding(InputBinding::MaskByGroup("Pad"), found), 1);
  EXPECT_EQ(found, a);
  InputBinding byPath;
  byPath.path = "<Keyboard>/escape";
  EXPECT_EQ(asset->FindBinding(byPath, found), 0);
  EXPECT_EQ(found, asset->FindAction("B"));
  // Fields set in the mask must match together. Escape belongs to B, so adding A leaves no match,
  // and found is cleared to null.
  byPath.action = "A";
  EXPECT_EQ(asset->FindBinding(byPath, found), -1);
  EXPECT_EQ(found, nullptr);

  EXPECT_EQ(asset->FindControlSchemeIndex("Keys"), 1);
  EXPECT_EQ(asset->FindControlSchemeIndex("Mouse"), -1);
}

// Each case spoils one spot of a good definition. The place is compared in full, while expected
// need only occur somewhere in the message.
TEST_F(InputActionsTest, MalformedDefinitionsNameThePlace) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* place;
    const char* expected;
  };
  // The explicit reference return matters: with a deduced type the lambda would return a copy, and
  // the edits would miss the definition.
  auto action = [](json& d) -> json& { return d["maps"][0]["actions"][0]; };
  const Case cases[] = {
      {"unknown type", [&](json& d) { action(d)["type"] = "Buton"; }, "/maps/0/actions/0/type",
       "expected one of Value, Button, PassThrough, found a string \"Buton\""},
      {"missing type", [&](json& d) { action(d).erase("type"); }, "/maps/0/actions/0/type",
       "expected one of Value, Button, PassThrough, found nothing"},
      {"bad path", [&](json& d) { action(d)["bindings"][1]["path"] = "<Gamepad>/buttonWst"; },
       "/maps/0/actions/0/bindings/1/path", "found a string \"<Gamepad>/buttonWst\""},
      {"undeclared group",
       [&](json& d) {
         // The first group is declared and the second is not, so the error must point at index 1.
         action(d)["bindings"][0]["groups"] = {"Keys", "Mouse"};
       },
       "/maps/0/actions/0/bindings/0/groups/1", "binding group of a control scheme (Pad, Keys), found a string \"Mouse\""},
      {"processors", [&](json& d) { action(d)["processors"] = ""; }, "/maps/0/actions/0/processors", "'processors' is not one"},
      {"second action A", [&](json& d) { d["maps"][0]["actions"][1]["name"] = "A"; }, "/maps/0/actions/1/name",
       "an action name not used before, found a string \"A\""},
      {"second id", [&](json& d) { d["maps"][0]["actions"][1]["id"] = "a-id"; }, "/maps/0/actions/1/id",
       "an id not used before"},
      {"slash in name", [&](json& d) { action(d)["name"] = "A/B"; }, "/maps/0/actions/0/name", "without '/'"},
      {"check not a bool", [&](json& d) { action(d)["initialStateCheck"] = 1; }, "/maps/0/actions/0/initialStateCheck",
       "expected a bool, found an integer 1"},
      {"control type", [&](json& d) { action(d)["expectedControlType"] = "Vector2"; },
       "/maps/0/actions/0/expectedControlType", "expected Button"},
      {"no maps", [&](json& d) { d.erase("maps"); }, "/maps", "expected an array, found nothing"},
      {"map not an object", [&](json& d) { d["maps"][0] = 3; }, "/maps/0", "expected an object with the fields of input action map, found an integer 3"},
      {"device",
       [&](json& d) {
         // The nested braces build an array holding one object with a single path field.
         d["controlSchemes"][0]["devices"] = {{{"path", "<Mouse>"}}};
       },
       "/controlSchemes/0/devices/0/path", "one of <Keyboard>, <Gamepad>"},
      {"not an object", [&](json& d) { d = json::array(); }, "/", "expected an object, found an array"},
      {"field with a slash", [&](json& d) { d["a/b"] = 1; }, "/a~1b", "'a/b' is not one"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Built anew for each case so that the damage does not add up.
    json definition = Definition("Button");
    c.spoil(definition);
    try {
      InputActionAsset::FromJson(definition, "bad.json");
      // Unlike FAIL, this does not return from the test, so the remaining cases still run.
      ADD_FAILURE() << "expected a DataError";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "bad.json");
      // Places are written as slash-separated paths in which a slash inside a field name becomes
      // ~1, so the field a/b is at /a~1b. The whole document is "/".
      EXPECT_EQ(e.place(), c.place);
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
    }
  }
}

}  // namespace
