#pragma once
#include "game/submarine/stick_push.h"

namespace game {

// Steering from the keyboard, for a desktop without a touch screen: on the on-screen
// joystick's object, W, A, S and D (by their place on the keyboard) push the stick up,
// left, down and right while they are held, as a finger at the edge would (two keys
// together push it along the diagonal; A or D alone pushes it a hair above level, so
// that the hull levels out as it swims). Letting go of the keys lets go of the stick;
// a finger or the mouse steers as before while no key is held.
class KeyboardSwim : public StickPush {
 public:
  void Update() override;
};

}  // namespace game
