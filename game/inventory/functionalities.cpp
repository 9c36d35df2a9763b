/*
 * Moves the inventory panel between its shown and hidden positions and writes the item
 * description. The panel is hidden by position and is not deactivated, while mode_game is switched
 * on and off in the opposite sense. Each call of ShowMyInventory also announces the change through
 * the event bus.
 */
#include "game/inventory/functionalities.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/hud/screen.h"
#include "game/core/event_names.h"

namespace game {

void Functionalities::Fields(eng::TypeBuilder<Functionalities>& t) {
  t.Field("inventoryTab", &Functionalities::inventoryTab);
  t.Field("mode_game", &Functionalities::mode_game);
  t.Field("mode_inventory", &Functionalities::mode_inventory);
  t.Field("finalPos", &Functionalities::finalPos);
  t.Field("startPos", &Functionalities::startPos);
  t.Field("itemTitle", &Functionalities::itemTitle);
  t.Field("itemBody", &Functionalities::itemBody);
  t.Field("atributte1", &Functionalities::atributte1);
  t.Field("image_atributte1", &Functionalities::image_atributte1);
  t.Field("itemRarity", &Functionalities::itemRarity);
  t.Method("ShowMyInventory", &Functionalities::ShowMyInventory);
}

SHEEP_COMPONENT(Functionalities, &Functionalities::Fields);

// Gives null when the tab is unset or has no RectTransform; both callers test for that.
eng::RectTransform* Functionalities::Panel() const {
  return inventoryTab ? inventoryTab->GetComponent<eng::RectTransform>() : nullptr;
}

void Functionalities::Start() {
  if (itemTitle) itemTitle->text = "";
  if (eng::RectTransform* panel = Panel()) panel->anchoredPosition = startPos;
}

void Functionalities::ShowMyInventory(bool show) {
  if (eng::RectTransform* panel = Panel()) {
    panel->anchoredPosition = show ? finalPos : startPos;
    // Scale and size are set again on every call, so the panel follows a screen size that has
    // changed since the last one.
    panel->transform()->SetLocalScale(eng::Vec2(1, 1));
    panel->SetSize(eng::Screen::size());
  }
  if (mode_game) mode_game->SetActive(!show);
  // The flag is the inverse of SHOW: opening the inventory sends "Showing" = false.
  if (auto e = eng::EventBus::CreateEvent(Events::OnShowWorkMenuBase)) eng::EventBus::Trigger(e->SetBool("Showing", !show));
}

void Functionalities::changeDescription(const std::string& title, const std::string& body, int,
                                        const std::string& rarity, const eng::Picture&) {
  // Labels, texts and the names below are matched by position, so a new label needs an entry in
  // both arrays and a higher loop bound.
  const std::pair<const eng::Ref<eng::Text>*, const std::string*> labels[] = {
      {&itemTitle, &title}, {&itemBody, &body}, {&itemRarity, &rarity}};
  const char* names[] = {"itemTitle", "itemBody", "itemRarity"};
  for (int i = 0; i < 3; ++i) {
    if (eng::Text* label = labels[i].first->Get())
      label->text = *labels[i].second;
    else
      eng::Log::Warning(std::string("Задайте поле: ") + names[i]);
  }
}

}  // namespace game
