#pragma once
#include "engine/core/component.h"

namespace game {

// Steering from the keyboard, for a desktop without a touch screen: on the on-screen
// joystick's object, W, A, S and D (by their place on the keyboard) push the stick up,
// left, down and right while they are held, as a finger at the edge would (two keys
// together push it along the diagonal). Letting go of the keys lets go of the stick;
// a finger or the mouse steers as before while no key is held.
class KeyboardSwim : public eng::Component {
 public:
  void Update() override;
  void OnDisable() override;

 private:
  void LetGo();

  bool steering_ = false;
};

}  // namespace game
