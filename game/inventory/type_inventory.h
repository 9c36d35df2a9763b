#pragma once
#include <array>

#include "engine/data/field_codec_fwd.h"

namespace game {

// The kinds of grid; scene files name them ("Fuel") or give their number.
enum class TypeInventory : int {
  Inventory = 0,
  Additional = 1,
  Fuel = 2,
  Catridge = 3,
  Shop = 4,
};

}  // namespace game

template <>
struct eng::EnumNames<game::TypeInventory> {
  static constexpr std::array<const char*, 5> names{"Inventory", "Additional", "Fuel", "Catridge", "Shop"};
};
