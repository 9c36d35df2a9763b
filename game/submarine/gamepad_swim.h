#pragma once
#include "engine/core/component.h"

namespace game {

// Steering from a gamepad, for a desktop with one: on the on-screen joystick's object,
// the left stick pushes the on-screen stick as far and in the direction it is pushed,
// as a finger would (pushed straight sideways it holds the on-screen stick a hair above
// level, as the keys do, so that the hull levels out as it swims). A push within
// `deadZone` of the centre counts as none. Letting go of the stick lets go of the
// on-screen one; a finger, the mouse or the keys steer as before while it rests. The
// d-pad stays with the HUD's button frame, the pad's only way to the dive's buttons.
class GamepadSwim : public eng::Component {
 public:
  float deadZone = 0.2f;

  void Update() override;
  void OnDisable() override;

 private:
  void LetGo();

  bool steering_ = false;
};

}  // namespace game
