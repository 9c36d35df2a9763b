#pragma once
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace game {

// The submarine's radar, a trigger area: Target is the last creature ("Enemy") that
// entered it, cleared when a creature leaves.
class Radar : public eng::Component {
 public:
  eng::Ref<eng::Transform> Target;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
};

}  // namespace game
