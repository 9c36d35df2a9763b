#pragma once
#include <cstdint>

namespace game {

// The random draws of the sea's objects (ammunition counts, barrel fillings): one
// generator for the whole process, seeded from the device at first use.
class WorldRandom {
 public:
  // A real number drawn uniformly from [min, max], both ends included.
  static float Range(float min, float max);
  // Restarts the sequence from SEED, so that a run can be repeated.
  static void Seed(uint32_t seed);
};

}  // namespace game
