/*
 * Gives a creature a round field of view kept in a SightField instead of the physics engine. Awake
 * copies the circle collider's shape and switches the collider off, and enabling or disabling adds
 * or removes the area. Centre and Radius give the circle in world space, and See makes the
 * creature pursue what was seen.
 */
#include "game/creatures/area_see.h"

#include <algorithm>
#include <cmath>

#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "game/core/tags.h"
#include "game/creatures/sight_field.h"

namespace game {

void AreaSee::Awake() {
  if (eng::CircleCollider2D* circle = GetComponent<eng::CircleCollider2D>()) {
    offset_ = circle->offset;
    radius_ = circle->radius;
    circle->SetEnabled(false);
  }
}

void AreaSee::OnEnable() {
  // A negative place_ means not registered, which keeps one area from being added twice.
  if (SightField* field = SightField::Current(); field && place_ < 0) place_ = field->Add(this);
}

void AreaSee::OnDisable() {
  if (SightField* field = SightField::Current(); field && place_ >= 0) field->Remove(place_);
  // Cleared even when the field is already gone, so that a later OnEnable can register again.
  place_ = -1;
}

eng::Vec2 AreaSee::Centre() const {
  // Without an offset the centre is the object's own place, which its transform keeps.
  if (offset_ == eng::Vec2{}) return transform()->position().xy();
  return transform()->TransformPoint(eng::Vec3(offset_)).xy();
}

float AreaSee::Radius() const {
  eng::Vec2 scale = transform()->lossyScale();
  // The larger scale keeps the area a circle, and fabs keeps a mirrored creature's radius
  // positive: radius 3 at scale (2, -1) gives 6.
  return radius_ * std::max(std::fabs(scale.x), std::fabs(scale.y));
}

void AreaSee::See(eng::GameObject* seen) {
  // Other objects are ignored and leave the current target in place.
  if (!seen->CompareTag(Tags::Player) && !seen->CompareTag(Tags::Fence)) return;
  if (TargetFish) TargetFish->target = seen->transform();
  if (appearence) appearence->SeeTarget();
}

SHEEP_COMPONENT(AreaSee, [](eng::TypeBuilder<AreaSee>& t) {
  t.Field("TargetFish", &AreaSee::TargetFish);
  t.Field("appearence", &AreaSee::appearence);
});

}  // namespace game
