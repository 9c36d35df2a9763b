/*
 * Decides whether a grid takes a dropped item and, if so, redirects the item to this grid. Awake
 * looks up the grid's transform and TetrisSlot, and OnDrop hands both to the item.
 */
#include "game/inventory/change_tetris_slot.h"

#include "engine/core/log.h"
#include "engine/data/type_registry.h"
#include "engine/hud/pointer_event_data.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"

namespace game {

SHEEP_COMPONENT(ChangeTetrisSlot, [](eng::TypeBuilder<ChangeTetrisSlot>& t) {
  t.Field("MyType", &ChangeTetrisSlot::MyType);
});

// Kinds other than cartridge and fuel have no rule of their own and take every tag.
bool ChangeTetrisSlot::Accepts(TypeInventory type, const std::string& tag) {
  if (type == TypeInventory::Catridge) return tag == Tags::Bullet || tag == Tags::Torpedo || tag == Tags::ETorpedo;
  if (type == TypeInventory::Fuel) return tag == Tags::Fuel;
  return true;
}

void ChangeTetrisSlot::Awake() {
  _parent = transform();
  MySlot = GetComponent<TetrisSlot>();
}

void ChangeTetrisSlot::OnDrop(const eng::PointerEventData& e) {
  eng::Log::Info("<color=yellow>OnDrop_</color>");
  eng::GameObject* dragged = e.pointerDrag.Get();
  // A refused item is left untouched, so it keeps the slots and parent it had.
  if (!dragged || !Accepts(MyType, dragged->tag)) return;
  if (auto* placed = dragged->GetComponent<TetrisItemSlot>()) {
    placed->slots = MySlot;
    placed->NewParent = _parent;
  }
}

}  // namespace game
