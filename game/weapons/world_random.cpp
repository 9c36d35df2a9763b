/*
 * Draws uniform floats from one Mersenne Twister, created at first use and restarted by Seed.
 */
#include "game/weapons/world_random.h"

#include <cmath>
#include <limits>
#include <random>

namespace game {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator{std::random_device{}()};
  return generator;
}

}  // namespace

float WorldRandom::Range(float min, float max) {
  if (!(max > min)) return min;
  // The distribution leaves out its upper bound, so that bound is moved one float past max; fmin
  // caps the result.
  std::uniform_real_distribution<float> d(min, std::nextafter(max, std::numeric_limits<float>::infinity()));
  return std::fmin(d(Generator()), max);
}

void WorldRandom::Seed(uint32_t seed) { Generator().seed(seed); }

}  // namespace game
