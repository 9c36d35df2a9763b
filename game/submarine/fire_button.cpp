/*
 * Polls the cartridge grid on each update and mirrors it on the display, with no event needed when
 * ammunition changes. The active state of I_Catridge stands for all three objects, so they are
 * switched together when the grid fills or empties.
 */
#include "game/submarine/fire_button.h"

#include <string>

#include "engine/data/type_registry.h"
#include "game/core/tags.h"
#include "game/inventory/tetris_inventory.h"
#include "game/inventory/tetris_item_slot.h"
#include "game/inventory/tetris_slot.h"

namespace game {

namespace {

// Which CurrentImage entry shows the placed ITEM by its tag, or -1 for other kinds.
int IconIndexOf(const eng::GameObject& item) {
  if (item.CompareTag(Tags::Bullet)) return 0;
  if (item.CompareTag(Tags::Torpedo)) return 1;
  if (item.CompareTag(Tags::ETorpedo)) return 2;
  return -1;
}

}  // namespace

void FireButton::ShowAll(bool shown) {
  for (const eng::Ref<eng::GameObject>& o : {I_Catridge, T_CountCatridge, IndRechange})
    if (o) o->SetActive(shown);
}

void FireButton::Update() {
  TetrisSlot* grid = TetrisInventory::SlotArsenal_1.Get();
  // Without a grid the display stays as it was.
  if (!grid) return;
  const std::vector<TetrisItemSlot*> items = grid->Items();
  int total = 0;
  for (TetrisItemSlot* item : items) total += item->CountInSlot;
  const bool iconShown = I_Catridge && I_Catridge->activeSelf();
  if (total > 0) {
    if (!iconShown) ShowAll(true);
    // A total above 0 proves the list is not empty, so front() is valid. The first item picks the
    // icon while the count covers all: 5 bullets followed by 2 torpedoes show the bullet icon and
    // 7.
    const int icon = IconIndexOf(*items.front()->gameObject());
    // An unknown tag or a missing icon keeps the previous sprite.
    if (Catridge && icon >= 0 && icon < static_cast<int>(CurrentImage.size()))
      Catridge->sprite = CurrentImage[static_cast<size_t>(icon)];
    if (CountCatridge) CountCatridge->text = std::to_string(total);
  } else if (iconShown) {
    ShowAll(false);
  }
}

SHEEP_COMPONENT(FireButton, [](eng::TypeBuilder<FireButton>& t) {
  t.Field("I_Catridge", &FireButton::I_Catridge);
  t.Field("T_CountCatridge", &FireButton::T_CountCatridge);
  t.Field("IndRechange", &FireButton::IndRechange);
  t.Field("Catridge", &FireButton::Catridge);
  t.Field("CountCatridge", &FireButton::CountCatridge);
  t.Field("CurrentImage", &FireButton::CurrentImage);
});

}  // namespace game
