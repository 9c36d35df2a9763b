#pragma once
#include <SDL.h>

#include "app/script_runner.h"

namespace app {

// What a run offers its script and its window loop: the HUD's pointers and
// joysticks, screenshots and state dumps of the running engine.
class SessionHost final : public ScriptHost {
 public:
  void SetJoystick(std::optional<eng::Vec2> value) override;
  void PointerDown(int pointer, eng::Vec2 screen) override;
  void PointerMove(int pointer, eng::Vec2 screen) override;
  void PointerUp(int pointer, eng::Vec2 screen) override;
  std::optional<eng::Vec2> HudObjectCentre(const std::string& name) override;
  bool Screenshot(const std::string& file) override;
  bool Dump(const std::string& file) override;
  bool Place(const std::string& name, eng::Vec2 position, float angle) override;

  // Window events for the HUD: mouse and touch become pointers.
  void HandleEvent(const SDL_Event& event);
};

}  // namespace app
