/*
 * Turns the held state of four keys into one push per frame; opposite keys cancel to 0, and a push
 * of zero releases the stick.
 */
#include "game/submarine/keyboard_swim.h"

#include "engine/data/type_registry.h"
#include "engine/input/input_devices.h"

namespace game {
namespace {

float Held(SDL_Scancode key) {
  return eng::InputDevices::Get().IsPressed(eng::InputControl::Key(key)) ? 1.0f : 0.0f;
}

}  // namespace

void KeyboardSwim::Update() {
  Push({Held(SDL_SCANCODE_D) - Held(SDL_SCANCODE_A), Held(SDL_SCANCODE_W) - Held(SDL_SCANCODE_S)});
}

SHEEP_COMPONENT(KeyboardSwim, nullptr);

}  // namespace game
