#pragma once
#include "engine/data/type_registry.h"

namespace game {

// Columns × rows of a grid. Data files write it as [columns, rows] of whole numbers, none negative.
struct Vec2Int {
  int x = 0, y = 0;
  constexpr bool operator==(const Vec2Int&) const = default;
};

}  // namespace game

template <>
struct eng::FieldCodec<game::Vec2Int> : eng::PlainCopy<game::Vec2Int> {
  static void Read(game::Vec2Int& out, const Json& j, ReadContext& ctx) {
    auto whole = [](const Json& v) {
      return v.is_number_unsigned() ||
             (v.is_number_integer() && v.get<long long>() >= 0);
    };
    if (!j.is_array() || j.size() != 2 || !whole(j[0]) || !whole(j[1]))
      ctx.Fail("[columns, rows] as two whole numbers, none negative", j);
    out = {j[0].get<int>(), j[1].get<int>()};
  }
  static Json Write(game::Vec2Int v) { return Json::array({v.x, v.y}); }
};
