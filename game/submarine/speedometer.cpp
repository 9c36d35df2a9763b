#include "game/submarine/speedometer.h"

#include <algorithm>
#include <cmath>

#include "engine/data/type_registry.h"
#include "game/submarine/player_control.h"

namespace game {
namespace {

// The value without its fraction, kept within what an int holds.
int WholePart(float v) {
  if (!std::isfinite(v)) return 0;
  constexpr float kLimit = 2.0e9f;
  return static_cast<int>(std::clamp(v, -kLimit, kLimit));
}

}  // namespace

void Speedometer::Update() {
  if (target) speed = target->velocity().Length();
  if (Position) speed = -Position->position().y;
  // A full scale of 0 shows an empty gauge rather than dividing by it.
  if (Pc) speed = Pc->FuelSize > 0 ? Pc->CurrentFuel / Pc->FuelSize : 0;
  if (speedLabel) speedLabel->text = std::to_string(WholePart(speed)) + dimension;
  if (arrow)
    arrow->transform()->SetLocalAngle(
        eng::Mathf::Lerp(minSpeedArrowAngle, maxSpeedArrowAngle, maxSpeed > 0 ? speed / maxSpeed : 0));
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
