#include "game/submarine/speedometer.h"

#include "engine/data/type_registry.h"
#include "game/submarine/player_control.h"

namespace game {

void Speedometer::Update() {
  if (target) speed = target->velocity().Length();
  if (Position) speed = -Position->position().y;
  if (Pc) speed = Pc->CurrentFuel / Pc->FuelSize;
  if (speedLabel) speedLabel->text = std::to_string(static_cast<int>(speed)) + dimension;
  if (arrow)
    arrow->transform()->SetLocalAngle(eng::Mathf::Lerp(minSpeedArrowAngle, maxSpeedArrowAngle, speed / maxSpeed));
}

SHEEP_COMPONENT(Speedometer, [](eng::TypeBuilder<Speedometer>& t) {
  t.Field("target", &Speedometer::target);
  t.Field("Position", &Speedometer::Position);
  t.Field("Pc", &Speedometer::Pc);
  t.Field("maxSpeed", &Speedometer::maxSpeed);
  t.Field("minSpeedArrowAngle", &Speedometer::minSpeedArrowAngle);
  t.Field("maxSpeedArrowAngle", &Speedometer::maxSpeedArrowAngle);
  t.Field("speedLabel", &Speedometer::speedLabel);
  t.Field("arrow", &Speedometer::arrow);
  t.Field("dimension", &Speedometer::dimension);
});

}  // namespace game
