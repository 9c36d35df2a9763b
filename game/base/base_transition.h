#pragma once
#include "game/base/base.h"

namespace game {

// What the dive needs to know across the switch to the base scene and back: that it
// was left through a base gate, and which base that was. Lives for the whole process.
class BaseTransition {
 public:
  // Set when the submarine enters a gate; the next dive scene reads and clears it.
  static inline bool transition = false;
  // The base last entered; empty until one is.
  static inline Base _base;

  // A fresh launch: no base entered.
  static void ResetForNewProcess() {
    transition = false;
    _base = Base{};
  }
};

}  // namespace game
