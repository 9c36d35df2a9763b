#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

// Moves a backdrop layer by a fraction of the main camera's movement since the start.
class ParallaxLayer : public eng::Component {
 public:
  float multiplier = 0.5f;
  bool horizontalOnly = true;
  eng::Ref<eng::Transform> cameraTransform;
  eng::Vec3 startCameraPos;
  eng::Vec3 startPos;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
