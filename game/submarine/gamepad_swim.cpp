/*
 * Reads the left stick on each update, with deadZone applied, and passes it to Push.
 */
#include "game/submarine/gamepad_swim.h"

#include "engine/data/type_registry.h"
#include "engine/input/input_devices.h"

namespace game {

void GamepadSwim::Update() { Push(eng::InputDevices::Get().LeftStick(deadZone)); }

SHEEP_COMPONENT(GamepadSwim, [](eng::TypeBuilder<GamepadSwim>& t) { t.Field("deadZone", &GamepadSwim::deadZone); });

}  // namespace game
