#include "game/hangar/show_sheep_menu.h"

#include <sstream>

#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "engine/store/settings.h"
#include "game/core/sheep_models.h"
#include "game/core/stored_keys.h"

namespace game {
namespace {

void SetStat(eng::Text* label, const std::vector<float>& values, size_t index, const char* unit) {
  if (!label) return;
  label->SetText(index < values.size() ? ShowSheepMenu::Format(values[index]) + unit : std::string());
}

}  // namespace

std::string ShowSheepMenu::Format(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

void ShowSheepMenu::Awake() { ShowChosen(); }

void ShowSheepMenu::ShowChosen() {
  eng::Settings& store = eng::Settings::Get();
  if (!store.HasKey(StoredKeys::Sheep)) store.SetString(StoredKeys::Sheep, StoredKeys::DefaultSheep);
  const SheepModel* model = FindSheepModel(store.GetString(StoredKeys::Sheep));
  const auto index = static_cast<size_t>(model ? model->index : 0);
  if (eng::Image* photo = SheepPhoto.Get(); photo && index < ImageSheep.size()) photo->sprite = ImageSheep[index];
  SetStat(T_Power.Get(), Power, index, " кВт");
  SetStat(T_Speed.Get(), Speed, index, " уз");
  SetStat(T_Effectivity.Get(), Effectivity, index, "%");
  if (eng::Text* t = T_Force.Get()) t->SetText("Пушка");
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
