#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"

namespace game {

// Moves its object diagonally inside the world rectangle from minPos (lower left) to
// maxPos (upper right), moveSpeed per axis per physics step, bouncing off the edges.
// It starts up and to the right from where the object stands when created; z stays.
class Movement : public eng::Component {
 public:
  eng::Vec2 minPos;
  eng::Vec2 maxPos;

  void Awake() override;
  void FixedUpdate() override;

 private:
  eng::Ref<eng::Transform> moveIf;
  eng::Vec3 movePos;
  eng::Vec2 moveValue{1, 1};
  float moveSpeed = 0.04f;
};

}  // namespace game
