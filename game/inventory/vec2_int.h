#pragma once
#include "engine/data/field_codec_fwd.h"

namespace game {

// Columns × rows of a grid. Data files write it as [columns, rows] of whole numbers, none negative.
struct Vec2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2Int&) const = default;
};

}  // namespace game

template <>
struct eng::FieldCodec<game::Vec2Int> : eng::PlainCopy<game::Vec2Int> {
  static void Read(game::Vec2Int& out, const Json& j, ReadContext& ctx);
  static Json Write(game::Vec2Int v);
};
