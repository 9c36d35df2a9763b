#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/math.h"

namespace app {

// One timed step of a scripted run. Steps run, in file order, in the first frame
// whose run time (frames × 1/60 s headless) has reached their time.
struct ScriptStep {
  enum class Kind {
    Joystick,     // set every on-screen joystick to value (x, y); "joystick": null lets go
    Press,        // press an input action (its first keyboard binding) or a key
    Release,      // release it again
    PointerDown,  // put a pointer down at a screen point or on a named HUD object
    PointerMove,
    PointerUp,
    Tap,          // down and up on a named HUD object
    Screenshot,   // write a PNG of the frame to file
    Dump,         // write the live state to file
    Clock,        // set the local clock to a date and time, or move it on by some seconds
    Place,        // put a named object at a world position and angle, at rest
    Quit,         // end the run
  };
  double time = 0;
  Kind kind = Kind::Quit;
  eng::Vec2 value;           // joystick value or screen point
  bool release = false;      // a joystick step that lets go
  std::string name;          // action name, key path ("<Keyboard>/numpad4") or HUD object name
  std::string file;          // screenshot or dump
  int pointer = 0;           // which finger
  bool onObject = false;     // the point is the centre of the named HUD object
  size_t index = 0;          // the step's place in the file, for messages
  std::optional<eng::LocalDateTime> clockTime;  // a clock step that sets the date and time
  int64_t clockSeconds = 0;  // a clock step that moves it on (back when negative)
  eng::Vec2 position;        // where a place step puts its object (world units)
  float angle = 0;           // and its angle in degrees
};

struct Script {
  std::string file;
  std::vector<ScriptStep> steps;
};

// Reads a script file. Throws eng::DataError naming the file and the step.
Script LoadScript(const std::string& file);
Script ParseScript(const std::string& text, const std::string& fileName);

}  // namespace app
