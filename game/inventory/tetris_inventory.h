#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/inventory/type_inventory.h"
#include "game/inventory/vec2_int.h"

namespace game {

class TetrisSlot;

// The inventory of a scene: the size of each kind of grid and the grids other
// subsystems reach without searching. The static references are weak: once their
// objects are gone (a scene load) they read empty, and a new inventory registers.
class TetrisInventory : public eng::Component {
 public:
  // The registered inventory; a second one in the same scene only warns.
  static inline eng::Ref<TetrisInventory> instanceTetris;
  int numberSlots = 0;
  Vec2Int InventorySlots;
  Vec2Int AdditInventSlots;
  Vec2Int FuelSlots;
  Vec2Int CatridgeSlots;
  Vec2Int SizeShopSlots;
  // The cartridge grid (tag "ArsenalSlot_1"). SlotArsenal_1->FirstItem() is the loaded
  // ammunition; lowering its CountInSlot to 0 removes it on the next frame.
  static inline eng::Ref<TetrisSlot> SlotArsenal_1;
  // The fuel grid (tag "FuelSlot"). SlotFuel->Items() are its barrels; lowering a
  // barrel's Filling to 0 or below removes it on the next frame.
  static inline eng::Ref<TetrisSlot> SlotFuel;
  // The shop grid (tag "ShopSlot"), when the scene has one.
  static inline eng::Ref<TetrisSlot> ShopSlots;

  // Columns × rows of the grids of kind TYPE.
  Vec2Int SlotsOf(TypeInventory type) const;

  void Awake() override;
  void Start() override;
};

// The grid of the active object tagged TAG, or null.
TetrisSlot* GridWithTag(const char* tag);

}  // namespace game
