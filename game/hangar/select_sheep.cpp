/*
 * Marks which select button of the hangar stands for the stored submarine. On start each button
 * compares its own name with the resolved choice and paints only itself. A press writes the name
 * to the store and then repaints the other buttons as well, so the earlier choice loses its mark
 * without being looked up.
 */
#include "game/hangar/select_sheep.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "engine/store/settings.h"
#include "game/core/stored_keys.h"
#include "game/hangar/chosen_sheep.h"

namespace game {

void SelectSheep::Paint(eng::GameObject* button, bool chosen) {
  if (!button) return;
  if (auto* image = button->GetComponent<eng::Image>()) image->color = chosen ? kChosen : kNotChosen;
  eng::Transform* t = button->transform();
  // The caption sits on child 0, so a button without children stops here, with its image already
  // coloured.
  if (t->childCount() == 0) return;
  if (auto* caption = t->GetChild(0)->gameObject()->GetComponent<eng::Text>())
    caption->SetText(chosen ? kChosenText : kNotChosenText);
}

void SelectSheep::PaintNotChosen(const std::vector<eng::Ref<eng::GameObject>>& buttons) {
  for (const auto& b : buttons) Paint(b.Get(), false);
}

void SelectSheep::Start() {
  // The model a name of no model stands for is the one shown chosen: the one the dive uses.
  Paint(gameObject(), ChosenSheep(false).name == nameOfLocation);
}

void SelectSheep::SelectButton() {
  eng::Settings::Get().SetString(StoredKeys::Sheep, nameOfLocation);
  // The others are painted first and this button last, so it ends up chosen even if the list
  // happens to contain it.
  PaintNotChosen(notCurrentLocationButtons);
  Paint(gameObject(), true);
}

SHEEP_COMPONENT(SelectSheep, [](eng::TypeBuilder<SelectSheep>& t) {
  t.Field("notCurrentLocationButtons", &SelectSheep::notCurrentLocationButtons);
  t.Field("nameOfLocation", &SelectSheep::nameOfLocation);
  t.Method("SelectButton", &SelectSheep::SelectButton);
});

}  // namespace game
