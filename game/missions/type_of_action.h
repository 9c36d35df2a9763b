#pragma once
#include <array>

#include "engine/data/field_codec_fwd.h"

namespace game {

// What the player has to do with a story step's work piece; stored as its number.
enum class TypeOfAction { GetThere = 0, Take = 1, Employ = 2, Deliver = 3, Kill = 4, LookAT = 5 };

}  // namespace game

template <>
struct eng::EnumNames<game::TypeOfAction> {
  static constexpr std::array<const char*, 6> names{"GetThere", "Take", "Employ", "Deliver", "Kill", "LookAT"};
};
