#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

class PlayerControl;

// One dial of the dashboard. The source that is set decides what it shows: target's
// speed, Position's depth below the surface, or Pc's fuel as a fraction of FuelSize
// (when several are set the last of these wins; with none the value stands).
class Speedometer : public eng::Component {
 public:
  eng::Ref<eng::Rigidbody2D> target;
  eng::Ref<eng::Transform> Position;
  eng::Ref<PlayerControl> Pc;
  // The value at which the needle reaches maxSpeedArrowAngle.
  float maxSpeed = 1;
  float minSpeedArrowAngle = 0;
  float maxSpeedArrowAngle = 0;
  eng::Ref<eng::Text> speedLabel;
  eng::Ref<eng::RectTransform> arrow;
  // The unit after the read-out's whole number.
  std::string dimension;

  void Update() override;

 private:
  float speed = 0;
};

}  // namespace game
