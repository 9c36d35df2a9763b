/*
 * Converts a grid size to and from a two-element JSON array, reporting malformed input through the
 * read context.
 */
#include "game/inventory/vec2_int.h"

#include <limits>

#include "engine/data/type_registry.h"

namespace eng {

void FieldCodec<game::Vec2Int>::Read(game::Vec2Int& out, const Json& j, ReadContext& ctx) {
  long double x = 0, y = 0;
  auto whole = [](const Json& v, long double& n) {
    // Written as 3.0 a number is refused, and the upper limit keeps the casts to int exact.
    return v.is_number_integer() && detail::WholeNumberIn(v, 0, std::numeric_limits<int>::max(), n);
  };
  if (!j.is_array() || j.size() != 2 || !whole(j[0], x) || !whole(j[1], y))
    ctx.Fail("[columns, rows] as two whole numbers, none negative", j);
  out = {static_cast<int>(x), static_cast<int>(y)};
}

Json FieldCodec<game::Vec2Int>::Write(game::Vec2Int v) { return Json::array({v.x, v.y}); }

}  // namespace eng
