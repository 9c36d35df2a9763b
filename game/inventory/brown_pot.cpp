/*
 * Copies the pot's healing value and icon into the attribute fields it inherits from TetrisItem,
 * and adds a log line to the inherited use.
 */
#include "game/inventory/brown_pot.h"

#include <string>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"

namespace game {

SHEEP_DATA_ASSET(BrownPot, [](eng::TypeBuilder<BrownPot>& t) {
  t.Base<TetrisItem>();
  t.Field("iconAtt1", &BrownPot::iconAtt1);
  t.Field("heal", &BrownPot::heal);
});

void BrownPot::OnLoaded() {
  att1 = heal;
  att1_icon = iconAtt1;
}

void BrownPot::Use() {
  TetrisItem::Use();
  eng::Log::Info("Heal:" + std::to_string(heal));
}

}  // namespace game
