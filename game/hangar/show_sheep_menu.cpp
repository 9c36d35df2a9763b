/*
 * Fills the hangar's stats panel from arrays that are read at the chosen model's index. Awake and
 * ShowChosen both resolve the stored choice through ChosenSheep and pass the model to Show, which
 * rewrites the labels in place.
 */
#include "game/hangar/show_sheep_menu.h"

#include <sstream>

#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "game/hangar/chosen_sheep.h"

namespace game {
namespace {

// An index past the end of VALUES empties the label, so no figure of the model shown before
// remains.
void SetStat(eng::Text* label, const std::vector<float>& values, size_t index, const char* unit) {
  if (!label) return;
  label->SetText(index < values.size() ? ShowSheepMenu::Format(values[index]) + unit : std::string());
}

}  // namespace

// A default stream prints up to six significant digits and drops trailing zeros: 12.0 gives "12",
// where std::to_string would give "12.000000".
std::string ShowSheepMenu::Format(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The hangar's buttons show the choice again after every press: a stored name of no
// model is reported once, when the hangar opens.
void ShowSheepMenu::Awake() { Show(ChosenSheep(true)); }

void ShowSheepMenu::ShowChosen() { Show(ChosenSheep(false)); }

void ShowSheepMenu::Show(const SheepModel& model) {
  const auto index = static_cast<size_t>(model.index);
  // Without a picture for the index the former sprite stays, unlike the stats, which are emptied.
  if (eng::Image* photo = SheepPhoto.Get(); photo && index < ImageSheep.size()) photo->sprite = ImageSheep[index];
  SetStat(T_Power.Get(), Power, index, " кВт");
  SetStat(T_Speed.Get(), Speed, index, " уз");
  SetStat(T_Effectivity.Get(), Effectivity, index, "%");
  if (eng::Text* t = T_Force.Get()) t->SetText("Пушка");
  // Only the model with index 3 has the second weapon. The label is written in both cases, so
  // "Торпеды" goes away when another model is chosen.
  if (eng::Text* t = T_Force2.Get()) t->SetText(index == 3 ? "Торпеды" : "");
}

SHEEP_COMPONENT(ShowSheepMenu, [](eng::TypeBuilder<ShowSheepMenu>& t) {
  t.Field("ImageSheep", &ShowSheepMenu::ImageSheep);
  t.Field("SheepPhoto", &ShowSheepMenu::SheepPhoto);
  t.Field("T_Power", &ShowSheepMenu::T_Power);
  t.Field("T_Speed", &ShowSheepMenu::T_Speed);
  t.Field("T_Effectivity", &ShowSheepMenu::T_Effectivity);
  t.Field("T_Force", &ShowSheepMenu::T_Force);
  t.Field("T_Force2", &ShowSheepMenu::T_Force2);
  t.Field("Power", &ShowSheepMenu::Power);
  t.Field("Speed", &ShowSheepMenu::Speed);
  t.Field("Effectivity", &ShowSheepMenu::Effectivity);
  t.Method("ShowChosen", &ShowSheepMenu::ShowChosen);
});

}  // namespace game
