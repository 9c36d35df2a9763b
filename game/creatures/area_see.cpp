#include "game/creatures/area_see.h"

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/core/tags.h"

namespace game {

void AreaSee::OnTriggerEnter2D(eng::Collider2D* other) {
  eng::GameObject* seen = other->gameObject();
  if (!seen->CompareTag(Tags::Player) && !seen->CompareTag(Tags::Fence)) return;
  if (TargetFish) TargetFish->target = seen->transform();
  if (appearence) appearence->SeeTarget();
}

SHEEP_COMPONENT(AreaSee, [](eng::TypeBuilder<AreaSee>& t) {
  t.Field("TargetFish", &AreaSee::TargetFish);
  t.Field("appearence", &AreaSee::appearence);
});

}  // namespace game
