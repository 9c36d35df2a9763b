#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/hud/image.h"

namespace game {

// The reload indicator beside the fire button: after every shot its fill image
// empties and climbs back to full over the time to the next shot.
class IndRechanger : public eng::Component {
 public:
  eng::Ref<eng::Image> indikator;

  // Empties the fill and starts a refill of DTIME seconds under the name "shoot".
  // Refills already under way go on, each adding its own climb.
  void Shoot(float dTime);
  // The refill: each frame adds the share of dTime that has passed since the last, so
  // the climb follows the clock at any frame rate; full exactly once dTime is over.
  eng::Routine shoot(float dTime);
};

}  // namespace game
