#pragma once
#include "engine/core/component.h"

namespace game {

// An ammunition box of torpedoes lying in the sea. Its count is drawn when the box is
// created, so a box the inventory drops keeps the count it is given right after.
class Torpedo : public eng::Component {
 public:
  // Rounds in the box: a uniform draw from 1 to 20, rounded to the nearest whole
  // number (halves to the even one); the stack count it becomes when taken.
  int CountBullet = 0;

  void Awake() override;
};

}  // namespace game
