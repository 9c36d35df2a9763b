#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// What steers through the on-screen joystick on its own object instead of a finger (the
// keys, a gamepad): it holds the stick at a push of its own while there is one and lets
// go of it when there is none or it is disabled. It takes back only its own push: a value
// set by someone else stays. A push straight sideways is held a hair above level, since a
// stick exactly level never turns the hull and a tilted submarine would swim on along its
// tilt (a finger at the side is never exactly level either).
class StickPush : public eng::Component {
 public:
  static constexpr float kLevelling = 0.001f;

  void OnDisable() override;

 protected:
  // Holds the stick at PUSH (-1..1 each way, right and up positive), or lets go of it when
  // PUSH is zero.
  void Push(eng::Vec2 push);

 private:
  void LetGo();

  bool steering_ = false;
};

}  // namespace game
