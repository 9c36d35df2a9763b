#include "game/submarine/gamepad_swim.h"

#include "engine/data/type_registry.h"
#include "engine/hud/joystick.h"
#include "engine/input/input_devices.h"
#include "game/submarine/keyboard_swim.h"

namespace game {

void GamepadSwim::Update() {
  auto* stick = GetComponent<eng::Joystick>();
  if (!stick) return;
  eng::Vec2 push = eng::InputDevices::Get().LeftStick(deadZone);
  if (push.x == 0 && push.y == 0) {
    LetGo();
    return;
  }
  // A stick exactly level never turns the hull; see KeyboardSwim.
  if (push.y == 0) push.y = KeyboardSwim::kLevelling;
  stick->SetInput(push);
  steering_ = true;
}

void GamepadSwim::OnDisable() { LetGo(); }

void GamepadSwim::LetGo() {
  // Only the pad's own push is taken back: a value set by someone else stays.
  if (!steering_) return;
  if (auto* stick = GetComponent<eng::Joystick>()) stick->ClearInput();
  steering_ = false;
}

SHEEP_COMPONENT(GamepadSwim, [](eng::TypeBuilder<GamepadSwim>& t) { t.Field("deadZone", &GamepadSwim::deadZone); });

}  // namespace game
