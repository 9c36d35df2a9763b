#pragma once
#include "game/inventory/tetris_item.h"

namespace game {

// The brown pot: a usable item whose attribute is its healing value. Using it only
// writes to the log; the click that uses it removes the placed pot.
class BrownPot : public TetrisItem {
 public:
  eng::Picture iconAtt1;
  int heal = 0;

  void OnLoaded() override;
  void Use() override;
};

}  // namespace game
