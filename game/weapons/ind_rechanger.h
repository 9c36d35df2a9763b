#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/hud/image.h"

namespace game {

// The reload indicator beside the fire button: after every shot its fill image
// empties and climbs back to full, in CountPos steps, over the time to the next shot.
class IndRechanger : public eng::Component {
 public:
  eng::Ref<eng::Image> indikator;

  // Empties the fill and starts a refill of DTIME seconds under the name "shoot".
  // Refills already under way go on, each adding its own steps.
  void Shoot(float dTime);
  // The refill: CountPos steps of 1/CountPos each, dTime/CountPos seconds apart, then full.
  eng::Routine shoot(float dTime);

 private:
  int CountPos = 20;
};

}  // namespace game
