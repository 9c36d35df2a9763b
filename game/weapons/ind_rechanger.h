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

  // Empties the fill and starts a refill of DTIME seconds under the name "shoot". A
  // refill already under way gives the indicator over to the new one.
  void Shoot(float dTime);
  // The refill: the fill follows the time passed since the shot, at any frame rate,
  // and is full exactly once dTime is over.
  eng::Routine shoot(float dTime);

 private:
  // Counts the shots, so that a refill knows when a later shot has taken over.
  int shots = 0;
};

}  // namespace game
