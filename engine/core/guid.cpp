/*
 * Makes an id from two 64-bit draws, each written out as 16 digits.
 */
#include "engine/core/guid.h"

#include <cstdint>

#include "engine/core/random.h"

namespace eng {

std::string NewGuid() {
  uint64_t high = Random::Next64();
  uint64_t low = Random::Next64();
  high = (high & ~0xF000ull) | 0x4000ull;                       // version 4
  low = (low & ~(0xC0ull << 56)) | (0x80ull << 56);              // RFC 4122 variant
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(32, '0');
  // Digits go in from the lowest four bits up, so i = 0 fills the last place of each half, out[15]
  // and out[31].
  for (int i = 0; i < 16; ++i) {
    out[static_cast<size_t>(15 - i)] = kDigits[(high >> (4 * i)) & 0xF];
    out[static_cast<size_t>(31 - i)] = kDigits[(low >> (4 * i)) & 0xF];
  }
  return out;
}

}  // namespace eng
