/*
 * Holds or releases the joystick on the same object; steering_ remembers that the push came from
 * here, so a resting device never clears a finger's input.
 */
#include "game/submarine/stick_push.h"

#include "engine/hud/joystick.h"

namespace game {

void StickPush::Push(eng::Vec2 push) {
  auto* stick = GetComponent<eng::Joystick>();
  if (!stick) return;
  if (push.x == 0 && push.y == 0) {
    LetGo();
    return;
  }
  if (push.y == 0) push.y = kLevelling;
  stick->SetInput(push);
  steering_ = true;
}

void StickPush::OnDisable() { LetGo(); }

void StickPush::LetGo() {
  if (!steering_) return;
  if (auto* stick = GetComponent<eng::Joystick>()) stick->ClearInput();
  steering_ = false;
}

}  // namespace game
