#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/inventory/vec2_int.h"

namespace game {

class TetrisSlot;

// The hangar's shop: registers like the inventory and finds the grid tagged "ShopSlot".
class TetrisShop : public eng::Component {
 public:
  static inline eng::Ref<TetrisShop> instanceShop;
  Vec2Int SizeShopSlots;
  static inline eng::Ref<TetrisSlot> ShopSlots;

  void Awake() override;
  void Start() override;
};

}  // namespace game
