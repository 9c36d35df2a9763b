#pragma once
#include <optional>
#include <string>

#include "app/script.h"

namespace app {

// What a script needs from the run it drives; the application provides it.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // Every on-screen joystick reads VALUE until let go (nullopt).
  virtual void SetJoystick(std::optional<eng::Vec2> value) = 0;
  virtual void PointerDown(int pointer, eng::Vec2 screen) = 0;
  virtual void PointerMove(int pointer, eng::Vec2 screen) = 0;
  virtual void PointerUp(int pointer, eng::Vec2 screen) = 0;
  // The centre of the named, active HUD object in screen pixels.
  virtual std::optional<eng::Vec2> HudObjectCentre(const std::string& name) = 0;
  virtual bool Screenshot(const std::string& file) = 0;
  virtual bool Dump(const std::string& file) = 0;
  // Puts the active object named NAME at POSITION and ANGLE (degrees), its body at rest;
  // false when there is no such object.
  virtual bool Place(const std::string& name, eng::Vec2 position, float angle) = 0;
};

// Plays a script against the run's clock: before each frame, the steps that are due.
class ScriptRunner {
 public:
  ScriptRunner(Script script, ScriptHost& host);

  // Runs the steps due at RUNTIME seconds. Returns false, with the reason logged, when
  // a step cannot be carried out (an unknown action or HUD object); the run then fails.
  bool RunDue(double runTime);
  bool Finished() const { return next_ >= script_.steps.size(); }
  bool QuitRequested() const { return quit_; }

 private:
  bool Run(const ScriptStep& step);
  bool SetControl(const std::string& name, bool down);
  std::optional<eng::Vec2> Point(const ScriptStep& step);
  std::string Where(const ScriptStep& step) const;

  Script script_;
  ScriptHost& host_;
  size_t next_ = 0;
  bool quit_ = false;
};

}  // namespace app
