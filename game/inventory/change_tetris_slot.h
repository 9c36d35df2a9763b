#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "game/inventory/type_inventory.h"

namespace game {

class TetrisSlot;

// The drop target of a grid, on the grid's own object. The fuel grid takes only
// "Fuel", the cartridge grid only "Bullet", "Torpedo" and "ETorpedo"; an accepted
// drop names this grid and its object to the dragged item, which then measures
// itself against this grid when its drag ends.
class ChangeTetrisSlot : public eng::Component {
 public:
  TypeInventory MyType = TypeInventory::Inventory;

  // Whether a grid of kind TYPE takes an item tagged TAG.
  static bool Accepts(TypeInventory type, const std::string& tag);

  void Awake() override;
  void OnDrop(const eng::PointerEventData& e) override;

 private:
  eng::Ref<eng::Transform> _parent;
  eng::Ref<TetrisSlot> MySlot;
};

}  // namespace game
