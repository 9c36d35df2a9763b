/*
 * Wraps one shared 64-bit Mersenne Twister together with the seed it last started from.
 */
#include "engine/core/random.h"

#include <cmath>
#include <random>

#include "engine/core/process_state.h"

namespace eng {
namespace {

struct Source {
  uint64_t seed = Random::kDefaultSeed;
  std::mt19937_64 generator{Random::kDefaultSeed};
};

Source& TheSource() {
  static Source source;
  return source;
}

// Runs as a static initialiser, so ResetAll also restarts the random sequence.
const bool registered [[maybe_unused]] = ProcessState::Register("random source", [] { Random::Reset(); });

}  // namespace

void Random::Seed(uint64_t seed) {
  TheSource().seed = seed;
  TheSource().generator.seed(seed);
}

uint64_t Random::SystemSeed() {
  std::random_device device;
  return (static_cast<uint64_t>(device()) << 32) ^ device();
}

uint64_t Random::CurrentSeed() { return TheSource().seed; }

uint64_t Random::Next64() { return TheSource().generator(); }

float Random::Range(float min, float max) {
  // Written as a negation so that a NaN bound also returns MIN.
  if (!(max > min)) return min;
  // The standard distributions differ between library versions; 24 bits of our own
  // keep a seed's sequence the same everywhere.
  constexpr double kTop = static_cast<double>((1u << 24) - 1);
  // The top 24 bits over 2^24 - 1 give 0..1 with both ends reachable: all ones gives exactly 1,
  // hence MAX.
  const double unit = static_cast<double>(Next64() >> 40) / kTop;
  return std::fmin(static_cast<float>(min + (static_cast<double>(max) - min) * unit), max);
}

}  // namespace eng
