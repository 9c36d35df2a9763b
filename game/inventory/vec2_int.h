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
    long double x = 0, y = 0;
    auto whole = [](const Json& v, long double& n) {
      return v.is_number_integer() && eng::detail::WholeNumberIn(v, 0, std::numeric_limits<int>::max(), n);
    };
    if (!j.is_array() || j.size() != 2 || !whole(j[0], x) || !whole(j[1], y))
      ctx.Fail("[columns, rows] as two whole numbers, none negative", j);
    out = {static_cast<int>(x), static_cast<int>(y)};
  }
  static Json Write(game::Vec2Int v) { return Json::array({v.x, v.y}); }
};
