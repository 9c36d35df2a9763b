/*
 * Turns trigger contacts into the CanDestroy flag of the other object's MonstrCellManager:
 * entering clears it and leaving sets it. A null collider or an object without that component is
 * ignored.
 */
#include "game/world/camera_marker.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/world/monstr_cell_manager.h"

namespace game {
namespace {

MonstrCellManager* LinkOf(eng::Collider2D* other) {
  return other ? other->gameObject()->GetComponent<MonstrCellManager>() : nullptr;
}

}  // namespace

void CameraMarker::OnTriggerEnter2D(eng::Collider2D* other) {
  if (MonstrCellManager* m = LinkOf(other)) m->CanDestroy = false;
}

void CameraMarker::OnTriggerExit2D(eng::Collider2D* other) {
  if (MonstrCellManager* m = LinkOf(other)) m->CanDestroy = true;
}

SHEEP_COMPONENT(CameraMarker, nullptr);

}  // namespace game
