/*
 * Hands a player or buoy collider straight to Mytrigger of the linked object, bypassing the
 * GoOnPoint test in that object's own trigger handler.
 */
#include "game/missions/mission_colider.h"

#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/missions/mission_obj.h"

namespace game {

void MissionColider::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !my) return;
  if (other->CompareTag(Tags::Player) || other->CompareTag(Tags::Buoy)) my->Mytrigger(other);
}

SHEEP_COMPONENT(MissionColider, [](eng::TypeBuilder<MissionColider>& t) { t.Field("my", &MissionColider::my); });

}  // namespace game
