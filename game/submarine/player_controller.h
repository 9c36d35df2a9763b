#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

// Marks the submarine so that dropped items can be placed beside it; it moves nothing.
class PlayerController : public eng::Component {
 public:
  float moveSpeedNormal = 6.5f;
  eng::Ref<eng::Rigidbody2D> rb;
};

}  // namespace game
