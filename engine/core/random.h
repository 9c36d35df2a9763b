#pragma once
#include <cstdint>

namespace eng {

// The one random source of the process: the game's draws and new ids all come from
// it, so that a run started from the same seed repeats itself exactly. Main thread only.
class Random {
 public:
  // The seed a run uses when nobody chose one (headless runs and tests).
  static constexpr uint64_t kDefaultSeed = 20240611;

  // Restarts the sequence from SEED.
  static void Seed(uint64_t seed);
  // Back to the default seed, as at the start of the process.
  static void Reset() { Seed(kDefaultSeed); }
  // A seed from the system, for runs that should differ from one another.
  static uint64_t SystemSeed();
  // The seed the sequence last started from.
  static uint64_t CurrentSeed();

  // 64 random bits.
  static uint64_t Next64();
  // A real number drawn uniformly from [min, max], both ends included; MIN when max <= min.
  static float Range(float min, float max);
};

}  // namespace eng
