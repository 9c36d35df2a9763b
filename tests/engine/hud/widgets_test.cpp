/*
 * Loads menus from JSON and taps their buttons and toggles to check the calls they make by name. A
 * call list names a target id, a component and a method; loading the scene resolves and checks it,
 * and a click or a change of value then runs it. HudTestReceiver is the usual target and records
 * what reached it. Other tests cover tints, the messages for bad lists, targets destroyed after
 * loading, and copies of a template, whose calls must stay within their own copy.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/data/instantiate.h"
#include "engine/data/persistent_call.h"
#include "engine/data/state_dump.h"
#include "engine/data/template_library.h"
#include "engine/hud/button.h"
#include "engine/hud/event_trigger.h"
#include "engine/hud/text.h"
#include "engine/hud/toggle.h"
#include "hud/hud_fixture.h"

using namespace eng;

namespace {

// Counts or stores what each call delivers, so a test can tell how often a method ran and with
// which argument.
class HudTestReceiver : public Component {
 public:
  int adds = 0;
  std::vector<bool> sounds;
  std::string label;
  void Add() { ++adds; }
  void SetSound(bool on) { sounds.push_back(on); }
  void SetLabel(const std::string& text) { label = text; }
};
// Calls find methods by the names given here. The order matters as well: an error message expected
// below lists them as Add, SetSound, SetLabel.
SHEEP_COMPONENT(HudTestReceiver, [](TypeBuilder<HudTestReceiver>& t) {
  t.Method("Add", &HudTestReceiver::Add);
  t.Method("SetSound", &HudTestReceiver::SetSound);
  t.Method("SetLabel", &HudTestReceiver::SetLabel);
});

// The three calls cover a method without arguments, one with a fixed string, and the built-in
// SetActive on an object. The targets are ids from the scene below, not object names.
constexpr const char* kDefaultClick = R"([
  {"target": "receiver", "component": "HudTestReceiver", "method": "Add"},
  {"target": "label", "component": "Text", "method": "SetText", "argument": "Поехали"},
  {"target": "panel", "component": "GameObject", "method": "SetActive", "argument": false}])";

// A menu: a play button (0..200 × 0..100) with a label, a panel, and a sound toggle
// (300..400 × 0..100) with a checkmark. ONCLICK is the play button's call list.
scene_json::Json MenuScene(const char* onClick = kDefaultClick) {
  // The place of Play in this tree and of Button among its components is spelled out in the error
  // paths expected below (objects/1, children/0, components/2), so moving either means changing
  // those too. The toggle's call has no argument and gets the new state instead.
  scene_json::Json scene = R"({"objects": [
  {"id": "receiver", "name": "Receiver", "components": [{"type": "HudTestReceiver"}]},
  {"id": "canvas", "name": "Canvas", "components": [{"type": "Canvas", "sortingOrder": 2}], "children": [
    {"id": "play", "name": "Play", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 100]},
      {"type": "Image", "color": "#336699"},
      {"type": "Button"}],
     "children": [{"id": "label", "name": "Label", "components": [
       {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       {"type": "Text", "text": "Играть", "alignment": "MiddleCenter", "raycastTarget": false}]}]},
    {"id": "panel", "name": "Panel", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
    {"name": "Sound", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "anchoredPosition": [300, 0], "sizeDelta": [100, 100]},
      {"type": "Image"},
      {"type": "Toggle", "graphic": "check", "onValueChanged": [
        {"target": "receiver", "component": "HudTestReceiver", "method": "SetSound"}]}],
     "children": [{"id": "check", "name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}
  ]}
]})"_json;
  // A reference into the scene, so the assignment below changes the scene itself. The list is
  // parsed separately and may be something other than an array, which one of the bad cases needs.
  scene_json::Json& play = scene["objects"][1]["children"][0];
  play = scene_json::WithComponent(play, "Button", {{"onClick", scene_json::Json::parse(onClick)}});
  return scene;
}

class Widgets : public HudTest {
 protected:
  // Writes the scene file and then loads it by its bare name. The pointers belong to the loaded
  // scene and go stale when their objects are destroyed.
  void LoadMenu() {
    WriteJson("scenes/Menu.json", MenuScene());
    engine().LoadSceneNow("Menu");
    receiver = scene().Find("Receiver")->GetComponent<HudTestReceiver>();
    play = scene().Find("Canvas/Play")->GetComponent<Button>();
    toggle = scene().Find("Canvas/Sound")->GetComponent<Toggle>();
  }
  HudTestReceiver* receiver = nullptr;
  Button* play = nullptr;
  Toggle* toggle = nullptr;
};

TEST_F(Widgets, ButtonClickRunsItsCallsByName) {
  LoadMenu();
  Tap(0, {100, 50});
  EXPECT_EQ(receiver->adds, 1);
  EXPECT_EQ(scene().Find("Canvas/Play/Label")->GetComponent<Text>()->text, "Поехали");
  EXPECT_EQ(scene().Find("Canvas/Panel"), nullptr) << "SetActive(false) on the panel";

  play->interactable = false;
  Tap(0, {100, 50});
  EXPECT_EQ(receiver->adds, 1) << "not interactable";
  play->interactable = true;
  auto* group = scene().Find("Canvas")->AddComponent<CanvasGroup>();
  group->interactable = false;
  Tap(0, {100, 50});
  EXPECT_EQ(receiver->adds, 1) << "a canvas group above forbids it";
  // The group still forbids interaction here, so this shows that the check belongs to pointer
  // clicks and not to Press().
  play->Press();
  EXPECT_EQ(receiver->adds, 2) << "Press runs the calls regardless";
  group->interactable = true;
  Tap(PointerEventData::kMouseLeft, {100, 50});
  EXPECT_EQ(receiver->adds, 3) << "the mouse clicks too";
  // Tap() does not take a button, so the right click is sent by hand.
  events().PointerDown(PointerEventData::kMouseRight, {100, 50}, PointerButton::Right);
  events().PointerUp(PointerEventData::kMouseRight, {100, 50});
  Frames(1);
  EXPECT_EQ(receiver->adds, 3) << "but only with the left button";
}

TEST_F(Widgets, ButtonTintShowsItsState) {
  LoadMenu();
  Image* image = play->GetComponent<Image>();
  EXPECT_EQ(image->tint(), play->normalColor);
  events().PointerDown(0, {100, 50});
  Frames(1);
  EXPECT_EQ(image->tint(), play->pressedColor);
  // #336699 is 51, 102 and 153 out of 255, that is 0.2, 0.4 and 0.6. The state colour is kept
  // apart in tint(), and the image's own colour must come through unchanged.
  EXPECT_EQ(image->color, (Color{0.2f, 0.4f, 0.6f, 1})) << "its own colour stays the game's";
  events().PointerUp(0, {100, 50});
  Frames(1);
  // A lifted finger leaves nothing hovering, so the tint goes back to normal; the highlight below
  // needs a mouse.
  EXPECT_EQ(image->tint(), play->normalColor);
  events().PointerMove(PointerEventData::kMouseLeft, {10, 10});
  Frames(1);
  EXPECT_EQ(image->tint(), play->highlightedColor) << "under the mouse";
  // The mouse has not moved away, so this also shows that disabled wins over highlighted.
  play->interactable = false;
  Frames(1);
  EXPECT_EQ(image->tint(), play->disabledColor);
}

TEST_F(Widgets, ToggleReportsEveryChangeWithItsNewState) {
  LoadMenu();
  Image* check = scene().Find("Canvas/Sound/Check")->GetComponent<Image>();
  EXPECT_FALSE(check->enabled()) << "off at start: no checkmark";
  Tap(0, {350, 50});
  EXPECT_TRUE(toggle->isOn);
  EXPECT_TRUE(check->enabled());
  Tap(0, {350, 50});
  EXPECT_EQ(receiver->sounds, (std::vector<bool>{true, false}));
  EXPECT_FALSE(check->enabled());
  // The second tap has already turned it off, so this sets the state it has and must not reach the
  // receiver.
  toggle->SetIsOn(false);
  EXPECT_EQ(receiver->sounds.size(), 2u) << "no change, no call";
  // The checkmark follows the state even when the calls are left out. The next SetIsOn(false) is
  // then a real change and adds the third entry.
  toggle->SetIsOnWithoutNotify(true);
  EXPECT_EQ(receiver->sounds.size(), 2u);
  EXPECT_TRUE(check->enabled());
  toggle->SetIsOn(false);
  EXPECT_EQ(receiver->sounds, (std::vector<bool>{true, false, false}));
}

TEST_F(Widgets, BadCallsNameTheFileThePlaceAndWhatWasExpected) {
  struct Case {
    const char* onClick;
    const char* place;
    const char* expected;
  };
  const char* call = "/objects/1/children/0/components/2/onClick/0";
  // Each row holds a faulty list, the path of the fault within the first call, and a piece of the
  // message. An empty path means that the list itself is at fault, so the error points at onClick
  // without an index.
  const Case cases[] = {
      {R"([{"target": "receiver", "component": "HudTestReceiver", "method": "Ad"}])", "/method",
       "a method of HudTestReceiver (Add, SetSound, SetLabel); 'Ad' is not one"},
      {R"([{"target": "receiver", "component": "Nope", "method": "Add"}])", "/component", "'Nope' is not one"},
      {R"([{"target": "panel", "component": "HudTestReceiver", "method": "Add"}])", "/component",
       "'Panel' has no HudTestReceiver"},
      {R"([{"target": "receiver", "component": "HudTestReceiver", "method": "Add", "argument": 3}])", "/argument",
       "Add takes none"},
      {R"([{"component": "HudTestReceiver", "method": "Add"}])", "/target", "the id of the object to call"},
      {R"([{"target": "ghost", "component": "HudTestReceiver", "method": "Add"}])", "/target",
       "no object has the id 'ghost'"},
      {R"([{"target": "panel", "component": "GameObject", "method": "Destroy"}])", "/method",
       "a method of GameObject (SetActive)"},
      {R"([{"target": "receiver", "component": "HudTestReceiver", "methd": "Add"}])", "/methd", "'methd' is not one"},
      {R"({"target": "receiver"})", "", "expected an array"},
  };
  for (const Case& c : cases) {
    WriteJson("scenes/Bad.json", MenuScene(c.onClick));
    // Stays empty if the load does not throw, and then the checks below fail and print the faulty
    // list.
    std::string error;
    try {
      engine().LoadSceneNow("Bad");
    } catch (const DataError& e) {
      error = e.what();
    }
    std::string place = std::string(c.place).empty() ? "/objects/1/children/0/components/2/onClick"
                                                      : std::string(call) + c.place;
    EXPECT_NE(error.find("scenes/Bad.json"), std::string::npos) << c.onClick << "\n" << error;
    // The colon closes the path, so an error that points deeper, such as onClick/0 where onClick
    // is expected, does not match.
    EXPECT_NE(error.find("at " + place + ":"), std::string::npos) << c.onClick << "\n" << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.onClick << "\n" << error;
  }
}

TEST_F(Widgets, CallsSkipWhatIsGoneAndReportArgumentsTheyCannotRead) {
  LoadMenu();
  GameObject* other = scene().CreateObject("Other");
  auto* second = other->AddComponent<HudTestReceiver>();
  // The null arguments let the value handed to InvokeCalls through. With true, Add ignores it,
  // SetLabel cannot read it as a string and SetSound records it.
  std::vector<PersistentCall> calls(3);
  calls[0] = {scene().Find("Receiver"), "HudTestReceiver", "Add", nullptr};
  calls[1] = {other, "HudTestReceiver", "SetLabel", nullptr};
  calls[2] = {other, "HudTestReceiver", "SetSound", nullptr};
  Json value = true;
  LogCapture log;
  InvokeCalls(calls, &value);
  EXPECT_EQ(log.Count(LogLevel::Error, "HudTestReceiver.SetLabel on 'Other'"), 1) << "a bool is no string";
  EXPECT_EQ(second->sounds, std::vector<bool>{true}) << "the calls after it still run";
  EXPECT_EQ(receiver->adds, 1);
  Destroy(scene().Find("Receiver"));
  // The frame lets the destruction take effect. From here on the receiver pointer must not be
  // used, and the first call has no target and is skipped.
  Frames(1);
  InvokeCalls(calls, &value);
  EXPECT_EQ(second->sounds, (std::vector<bool>{true, true}));

  // A component gone since the calls were read: each call says so once.
  Destroy(second);
  Frames(1);
  InvokeCalls(calls, &value);
  InvokeCalls(calls, &value);
  // Two calls still aim at the missing component and both runs reach them. Reporting on every run
  // would give four errors; once per call gives two.
  EXPECT_EQ(log.Count(LogLevel::Error, "'Other' has no HudTestReceiver any more"), 2);
}

TEST_F(Widgets, CopiesCallTheirOwnPartsAndDumpsShowTheCalls) {
  WriteAsset("templates/counter.json", R"({"id": "root", "name": "Counter", "components": [
    {"type": "HudTestReceiver"},
    {"type": "EventTrigger", "onPointerDown": [{"target": "root", "component": "HudTestReceiver", "method": "Add"}]},
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [50, 50]},
    {"type": "Image"}]})");
  GameObject* canvas = AddCanvas();
  GameObject* first = InstantiatePath("templates/counter.json", {}, 0, canvas->transform());
  GameObject* second = InstantiatePath("templates/counter.json", {}, 0, canvas->transform());
  // Both copies start at the origin. Moved, the second covers x 100..150, so the press at (125,
  // 25) can hit it alone.
  second->GetComponent<RectTransform>()->anchoredPosition = {100, 0};
  events().PointerDown(0, {125, 25});
  Frames(1);
  EXPECT_EQ(first->GetComponent<HudTestReceiver>()->adds, 0);
  EXPECT_EQ(second->GetComponent<HudTestReceiver>()->adds, 1);
  // Index 1 is the trigger's place in the template's component list. The dump names the call's
  // target by its object name, Counter, and not by the template id root.
  Json trigger = DumpObject(*first)["components"][1];
  ASSERT_EQ(trigger["type"], "EventTrigger");
  EXPECT_EQ(trigger["onPointerDown"][0]["target"], "Counter");
  EXPECT_EQ(trigger["onPointerDown"][0]["method"], "Add");
}

}  // namespace
