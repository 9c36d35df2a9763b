#pragma once
#include "engine/core/component.h"

namespace game {

// The play buttons of the menu, the death screen and the attempts screen: a dive
// costs one attempt, and with none left the attempts screen opens instead. Spending
// the last one stores the moment as the reference time, so the next attempt grows
// back 10 minutes after the stock ran out.
class PlayAttempt : public eng::Component {
 public:
  void B_PlayDive();
};

}  // namespace game
