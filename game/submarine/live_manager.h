#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/hud/image.h"

namespace game {

// The lives bar of the dive's dashboard. It keeps its authored look until the first
// damage or repair redraws it.
class LiveManager : public eng::Component {
 public:
  eng::Ref<eng::Image> ProgressLives;
  int LivesAll = 0;

  // Colours and fills the bar for LIVE of LivesAll lives; a full bar covers 80 percent.
  void MoveLives(int Live);

  // Green above half, yellow above a fifth, red below.
  static eng::Color ColorOfFraction(float f);
};

}  // namespace game
