#pragma once
#include <string>

#include "engine/core/math.h"

namespace game {

// A home base of the dive: its name, shown in the base scene, and the world point
// where the submarine comes back into the sea when it leaves the base.
struct Base {
  static constexpr bool kIsRecord = true;
  std::string name;
  eng::Vec3 SpawnPoint;
};

}  // namespace game
