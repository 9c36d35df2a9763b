#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"
#include "engine/path/destination_setter.h"
#include "game/creatures/appearence.h"

namespace game {

// A creature's sight: a trigger area that, touched by the submarine ("Player") or a
// grating ("Fence"), sets the creature's chase target to it. The target is never
// cleared here (Flesh clears it when the submarine dies).
class AreaSee : public eng::Component {
 public:
  eng::Ref<eng::DestinationSetter> TargetFish;
  eng::Ref<Appearence> appearence;  // optional

  void OnTriggerEnter2D(eng::Collider2D* other) override;
};

}  // namespace game
