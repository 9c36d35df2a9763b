#pragma once
#include <cstdint>
#include <string>

#include "engine/core/check.h"

namespace eng {

// A set of the 32 physics layers, one bit per layer (bit N is layer N). Queries
// take one to say which layers they see.
struct LayerMask {
  static constexpr int kLayerCount = 32;

  uint32_t bits = 0;

  static constexpr LayerMask Everything() { return {0xFFFFFFFFu}; }
  static constexpr LayerMask Nothing() { return {0}; }
  // LAYER is 0..31.
  static constexpr LayerMask Of(int layer) {
    SHEEP_CHECK(layer >= 0 && layer < kLayerCount, "a layer is 0..31, not " + std::to_string(layer));
    return {1u << layer};
  }

  constexpr bool Contains(int layer) const { return layer >= 0 && layer < kLayerCount && ((bits >> layer) & 1u); }
  constexpr LayerMask With(int layer) const { return {bits | Of(layer).bits}; }
  constexpr LayerMask Without(int layer) const { return {bits & ~Of(layer).bits}; }
  constexpr LayerMask operator|(LayerMask o) const { return {bits | o.bits}; }
  constexpr LayerMask operator&(LayerMask o) const { return {bits & o.bits}; }
  constexpr LayerMask operator~() const { return {~bits}; }
  constexpr bool operator==(const LayerMask&) const = default;
};

}  // namespace eng
