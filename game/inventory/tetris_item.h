#pragma once
#include <string>

#include "engine/core/math.h"
#include "engine/data/data_asset.h"
#include "engine/hud/picture.h"

namespace game {

// Width and height of an item in cells. Data files write [width, height]; both must be
// whole numbers of at least 1, so that every item covers a rectangle of whole cells.
struct ItemSize : eng::Vec2 {
  using eng::Vec2::Vec2;
  constexpr ItemSize(eng::Vec2 v) : eng::Vec2(v) {}  // NOLINT: sizes and vectors mix freely
  int Columns() const { return static_cast<int>(x); }
  int Rows() const { return static_cast<int>(y); }
};

// One kind of item (a data asset under data/items/). Placed items and the world
// items they come from share it; the game may change it in memory only.
class TetrisItem : public eng::DataAsset {
 public:
  std::string itemID;
  eng::Picture itemIcon;
  std::string itemName;
  std::string itemDescription;
  bool usable = false;
  ItemSize itemSize{1, 1};
  int currentStackSize = 1;
  // 1 marks a single unit that shows a filling in percent instead of a count.
  int MaxStackSize = 1;
  std::string rarity;

  int getAtt1() const { return att1; }
  const eng::Picture& getAtt1Icon() const { return att1_icon; }
  virtual void Use();

  static void Fields(eng::TypeBuilder<TetrisItem>& t);

 protected:
  int att1 = 0;
  eng::Picture att1_icon;
};

}  // namespace game

template <>
struct eng::FieldCodec<game::ItemSize> : eng::PlainCopy<game::ItemSize> {
  static void Read(game::ItemSize& out, const Json& j, ReadContext& ctx);
  static Json Write(const game::ItemSize& v);
};
