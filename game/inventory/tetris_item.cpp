/*
 * Describes an item kind to the data system and converts its size to and from a two-number array.
 * Field registration covers texts, icons, stack limits and attributes, while the codec at the end
 * refuses sizes that could not cover whole cells.
 */
#include "game/inventory/tetris_item.h"

#include <limits>

#include "engine/core/log.h"
#include "engine/data/type_registry.h"

namespace game {

void TetrisItem::Use() { eng::Log::Info("using"); }

// A static member, so it can reach the protected att1 and att1_icon.
void TetrisItem::Fields(eng::TypeBuilder<TetrisItem>& t) {
  t.Field("itemID", &TetrisItem::itemID);
  t.Field("itemIcon", &TetrisItem::itemIcon);
  t.Field("itemName", &TetrisItem::itemName);
  t.Field("itemDescription", &TetrisItem::itemDescription);
  t.Field("usable", &TetrisItem::usable);
  t.Field("itemSize", &TetrisItem::itemSize);
  t.Field("currentStackSize", &TetrisItem::currentStackSize);
  t.Field("MaxStackSize", &TetrisItem::MaxStackSize);
  t.Field("rarity", &TetrisItem::rarity);
  t.Field("att1", &TetrisItem::att1);
  t.Field("att1_icon", &TetrisItem::att1_icon);
}

SHEEP_DATA_ASSET(TetrisItem, &TetrisItem::Fields);

}  // namespace game

namespace eng {

void FieldCodec<game::ItemSize>::Read(game::ItemSize& out, const Json& j, ReadContext& ctx) {
  long double w = 0, h = 0;
  auto cells = [](const Json& v, long double& n) {
    return detail::WholeNumberIn(v, 1, std::numeric_limits<int>::max(), n);
  };
  // The array and length tests come first, so j[0] and j[1] are read only when both exist. [2, 3]
  // gives 2 columns and 3 rows; [2] and [0, 1] fail.
  if (!j.is_array() || j.size() != 2 || !cells(j[0], w) || !cells(j[1], h))
    ctx.Fail("[width, height] in cells, two whole numbers of at least 1", j);
  out = game::ItemSize(static_cast<float>(w), static_cast<float>(h));
}

Json FieldCodec<game::ItemSize>::Write(const game::ItemSize& v) { return Json::array({v.x, v.y}); }

}  // namespace eng
