#pragma once
#include "game/submarine/stick_push.h"

namespace game {

// Steering from a gamepad, for a desktop with one: on the on-screen joystick's object,
// the left stick pushes the on-screen stick as far and in the direction it is pushed,
// as a finger would (pushed straight sideways it holds it a hair above level, as the
// keys do). A push within `deadZone` of the centre counts as none. Letting go of the
// stick lets go of the on-screen one; a finger, the mouse or the keys steer as before
// while it rests. The d-pad stays with the HUD's button frame, the pad's only way to
// the dive's buttons.
class GamepadSwim : public StickPush {
 public:
  float deadZone = 0.2f;

  void Update() override;
};

}  // namespace game
