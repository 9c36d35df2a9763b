#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/path/destination_setter.h"
#include "game/creatures/appearence.h"

namespace game {

// A creature's sight: a circle (the CircleCollider2D on its object, which the sight
// takes out of the physics world and watches through the SightField instead) that,
// touched by the submarine ("Player") or a grating ("Fence"), sets the creature's
// chase target to it. The target is never cleared here (Flesh clears it when the
// submarine dies).
class AreaSee : public eng::Component {
 public:
  eng::Ref<eng::DestinationSetter> TargetFish;
  eng::Ref<Appearence> appearence;  // optional

  // The sight's circle in the world.
  eng::Vec2 Centre() const;
  float Radius() const;
  // Called by the sight field when the circle begins to touch SEEN.
  void See(eng::GameObject* seen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Vec2 offset_;
  float radius_ = 0;
  int place_ = -1;
};

}  // namespace game
