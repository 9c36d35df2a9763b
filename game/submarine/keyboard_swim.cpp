#include "game/submarine/keyboard_swim.h"

#include "engine/data/type_registry.h"
#include "engine/hud/joystick.h"
#include "engine/input/input_devices.h"

namespace game {
namespace {

float Held(SDL_Scancode key) {
  return eng::InputDevices::Get().IsPressed(eng::InputControl::Key(key)) ? 1.0f : 0.0f;
}

}  // namespace

void KeyboardSwim::Update() {
  auto* stick = GetComponent<eng::Joystick>();
  if (!stick) return;
  eng::Vec2 push{Held(SDL_SCANCODE_D) - Held(SDL_SCANCODE_A), Held(SDL_SCANCODE_W) - Held(SDL_SCANCODE_S)};
  // A stick exactly level never turns the hull, so a submarine tilted (or upside down)
  // would swim on along its tilt; a finger at the side is never exactly level either.
  if (push.x != 0 && push.y == 0) push.y = kLevelling;
  if (push.x != 0 || push.y != 0) {
    stick->SetInput(push);
    steering_ = true;
  } else {
    LetGo();
  }
}

void KeyboardSwim::OnDisable() { LetGo(); }

void KeyboardSwim::LetGo() {
  // Only the keys' own push is taken back: a value set by someone else stays.
  if (!steering_) return;
  if (auto* stick = GetComponent<eng::Joystick>()) stick->ClearInput();
  steering_ = false;
}

SHEEP_COMPONENT(KeyboardSwim, nullptr);

}  // namespace game
