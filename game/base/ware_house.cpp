/*
 * Times a press on the building with the real-time clock and opens the inventory screen when the
 * release comes soon enough.
 */
#include "game/base/ware_house.h"

#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "game/inventory/functionalities.h"

namespace game {

SHEEP_COMPONENT(WareHouse, [](eng::TypeBuilder<WareHouse>& t) { t.Field("InvFunctionales", &WareHouse::InvFunctionales); });

void WareHouse::OnPointerDown(const eng::PointerEventData&) {
  // A second press before the release keeps the time of the first.
  if (RememberTime) return;
  time = eng::Time::realtimeSinceStartup();
  RememberTime = true;
}

void WareHouse::OnPointerUp(const eng::PointerEventData&) {
  const double now = eng::Time::realtimeSinceStartup();
  endTime = now;
  // The limit is exclusive: pressed at 10.0 s, a release at 10.4 s opens the screen and one at
  // 10.5 s does not.
  if (RememberTime && now < time + kTapSeconds)
    if (Functionalities* screen = InvFunctionales.Get()) screen->ShowMyInventory(true);
  RememberTime = false;
}

}  // namespace game
