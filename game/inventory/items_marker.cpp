/*
 * Offers an item for collecting while the player is within its trigger. Entering appends the item
 * to the player's WhatToCollect and remembers its position there; leaving removes that entry and
 * renumbers the markers of the remaining ones.
 */
#include "game/inventory/items_marker.h"

#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/inventory/collectable.h"
#include "game/submarine/player_control.h"

namespace game {

void ItemsMarker::Fields(eng::TypeBuilder<ItemsMarker>& t) {
  t.Field("Image", &ItemsMarker::Image);
  t.Field("Im_collect", &ItemsMarker::Im_collect);
  t.Field("ImInCollection", &ItemsMarker::ImInCollection);
  t.Field("Pl", &ItemsMarker::Pl);
}

SHEEP_COMPONENT(ItemsMarker, &ItemsMarker::Fields);

ItemsMarker* ItemsMarker::Of(const collectable& item) {
  if (auto* own = item.GetComponent<ItemsMarker>()) return own;
  return item.GetComponentInChildren<ItemsMarker>(true);
}

void ItemsMarker::Awake() {
  // A reference that is already set wins over the search through the parents.
  if (!Im_collect) Im_collect = GetComponentInParent<collectable>();
}

void ItemsMarker::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!other || !other->CompareTag(Tags::Player)) return;
  if (Image) Image->SetActive(true);
  PlayerControl* pc = other->GetComponentInParent<PlayerControl>();
  if (!pc) return;
  Pl = pc;
  pc->WhatToCollect.emplace_back(Im_collect.Get());
  // The new entry is the last one: appended to a list of two, it gets index 2.
  ImInCollection = static_cast<int>(pc->WhatToCollect.size()) - 1;
}

void ItemsMarker::OnTriggerExit2D(eng::Collider2D* other) {
  if (!other || !other->CompareTag(Tags::Player)) return;
  if (Image) Image->SetActive(false);
  if (PlayerControl* pc = Pl.Get()) {
    auto& list = pc->WhatToCollect;
    if (ImInCollection >= 0 && ImInCollection < static_cast<int>(list.size())) {
      list.erase(list.begin() + ImInCollection);
      // Erasing moves the later entries down, so their markers must follow: with A, B, C and A
      // removed, B goes from 1 to 0 and C from 2 to 1.
      for (size_t i = 0; i < list.size(); ++i)
        if (collectable* entry = list[i].Get())
          if (ItemsMarker* marker = Of(*entry)) marker->ImInCollection = static_cast<int>(i);
    }
  }
  // Marks the item as not listed; the range check above then keeps a repeated exit from erasing
  // another item's entry.
  ImInCollection = -1;
}

}  // namespace game
