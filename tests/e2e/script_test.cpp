/*
 * Checks the script parser directly on text, without starting the game. One test parses a valid
 * script and looks at the fields each step fills; the other feeds in malformed scripts and checks
 * that the DataError names the script and the place of the mistake.
 */
#include <gtest/gtest.h>

#include "app/script.h"
#include "engine/data/data_error.h"

using app::ParseScript;
using Kind = app::ScriptStep::Kind;

// The checks find steps by index, so a step added in the middle shifts those after it. Several
// steps share the time 3: equal times are in order, only going back is an error.
TEST(Script, StepsOfEveryKind) {
  auto s = ParseScript(R"({"steps": [
    {"time": 0, "joystick": [1, 0]},
    {"time": 0.5, "press": "Fire1"},
    {"time": 0.9, "release": "<Keyboard>/numpad4"},
    {"time": 1, "pointerDown": [100, 200], "pointer": 1},
    {"time": 1.1, "pointerMove": "FireButton"},
    {"time": 1.2, "pointerUp": [100, 200]},
    {"time": 2, "tap": "FireButton"},
    {"time": 3, "screenshot": "a.png"},
    {"time": 3, "dump": "a.json"},
    {"time": 3, "joystick": null},
    {"time": 3.5, "clock": "2030-02-28T23:59:30"},
    {"time": 3.5, "clock": -600},
    {"time": 3.8, "place": {"object": "Light1", "position": [190, -88.5], "rotation": -30}},
    {"time": 4, "quit": true}]})", "s.json");
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(s.steps.size(), 14u);
  EXPECT_EQ(s.steps[0].kind, Kind::Joystick);
  EXPECT_EQ(s.steps[0].value, (eng::Vec2{1, 0}));
  EXPECT_EQ(s.steps[1].name, "Fire1");
  EXPECT_EQ(s.steps[3].pointer, 1);
  // A pointer target is either a screen point or an object's name; the name sets onObject.
  EXPECT_TRUE(s.steps[4].onObject);
  EXPECT_EQ(s.steps[4].name, "FireButton");
  EXPECT_EQ(s.steps[7].file, "a.png");
  // A null joystick is a release, not a value of zero.
  EXPECT_TRUE(s.steps[9].release);
  ASSERT_TRUE(s.steps[10].clockTime);
  EXPECT_EQ(s.steps[10].clockTime->ToString(), "2030-02-28 23:59:30");
  // A clock step given as a number fills clockSeconds, sign included, and leaves clockTime empty;
  // a date fills clockTime.
  EXPECT_FALSE(s.steps[11].clockTime);
  EXPECT_EQ(s.steps[11].clockSeconds, -600);
  EXPECT_EQ(s.steps[12].kind, Kind::Place);
  EXPECT_EQ(s.steps[12].name, "Light1");
  // Both numbers are exact in a float, so plain equality holds.
  EXPECT_EQ(s.steps[12].position, (eng::Vec2{190, -88.5f}));
  EXPECT_EQ(s.steps[12].angle, -30);
  EXPECT_EQ(s.steps[13].kind, Kind::Quit);
}

// Each pair is a script and a fragment its error must contain. Places are paths from the root: /0
// in a bare array, /steps/0 when the steps sit in an object. Broken JSON has no such path and is
// reported by line.
TEST(Script, MalformedScriptsNameTheStep) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"joystick": [1, 0]}])", "/0: expected the step's \"time\""},
      {R"([{"time": 1}])", "/0: expected one of joystick"},
      {R"([{"time": 1, "tap": "A", "press": "B"}])", "one action per step"},
      {R"([{"time": 1, "joystick": [2, 0]}])", "/0/joystick: expected joystick values from -1 to 1"},
      {R"([{"time": 1, "tap": "A"}, {"time": 0.5, "tap": "B"}])", "/1/time: expected steps in time order"},
      {R"([{"time": 1, "tap": "A", "colour": 3}])", "/0/colour"},
      {R"({"steps": [{"time": "soon", "quit": true}]})", "/steps/0/time: expected a number"},
      {R"([{"time": 1, "pointerDown": 5}])", "/0/pointerDown: expected a screen point"},
      {"[{\"time\": 1,,}]", "line 1"},
      {R"([{"time": 1, "clock": "2030-13-01 10:00:00"}])", "/0/clock: expected a valid local date and time"},
      {R"([{"time": 1, "clock": "tomorrow"}])", "/0/clock: expected a valid local date and time"},
      {R"([{"time": 1, "clock": 1.5}])", "/0/clock: expected a date and time"},
      {R"([{"time": 1, "place": "Light1"}])", "/0/place: expected {\"object\": name"},
      {R"([{"time": 1, "place": {"object": "Light1"}}])", "/0/place: expected {\"object\": name"},
      {R"([{"time": 1, "place": {"object": "", "position": [0, 0]}}])", "/0/place/object: expected a non-empty"},
      {R"([{"time": 1, "place": {"object": "A", "position": [0, 1e9]}}])", "/0/place/position: expected a world"},
      {R"([{"time": 1, "place": {"object": "A", "position": [0, 0], "speed": 2}}])", "/0/place/speed"},
  };
  for (auto [text, message] : cases) {
    try {
      // Returning at all is the failure here. Only DataError is caught; another exception would
      // end the test and skip the remaining cases.
      ParseScript(text, "s.json");
      ADD_FAILURE() << text;
    } catch (const eng::DataError& e) {
      EXPECT_NE(std::string(e.what()).find("s.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << text << "\n" << e.what();
    }
  }
}
