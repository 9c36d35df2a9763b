/*
 * Start takes the cause of death from the static ManagerGame::PlayerDie, shows its farewell and
 * records its achievement in the settings, where AchievScreen looks it up. The cause must be set
 * before this screen starts, since nothing here waits for it.
 */
#include "game/core/die_scene_manager.h"

#include "engine/data/type_registry.h"
#include "engine/hud/text.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"

namespace game {
namespace {
// By cause of death, in the order of ManagerGame::TypeOfDie.
constexpr const char* kFarewells[10] = {
    "Молодой моряк был не очень хорошим пилотом...\n Но мы все будем помнить его хорошим моряком!",
    "Оказалось что в лодке нет туалета... \n А моряку скрутило живот! Ну эту экспедицию!",
    "Глава экспедиции посадили в лодку летчика...",
    "В моём баке кто то проделал дыру... \n Или молодой моряк просто забыл заправиться!",
    "О боже!!! Молодой моряк вспомнил кто он... \n Я Патрик. Я вернулся домой!",
    "Вас опять кто то съел!",
    "Кто бы мог подумать что молодго моряка... \n так жестоко и сильного потреплет жизнь!",
    "Увидев это великолепие природы - Кракена... \n молодой моряк упал замертво от страха! Больше его никто не видел",
    "Какой не осмотрительный поступок... \n молодой моряк не хотел дальше плыть и подорвал себя!",
    "Любите подглядывать? А это плохо... \n молодого моряка из-за вас покарал Посейдон!",
};
}  // namespace

// The bound repeats the size of kFarewells, so a new cause needs a text there and a higher limit
// here. Cause 9 gives the last text; -1 and 10 give null.
const char* DieSceneManager::FarewellOf(int cause) { return cause >= 0 && cause < 10 ? kFarewells[cause] : nullptr; }

void DieSceneManager::Start() {
  int cause = static_cast<int>(ManagerGame::PlayerDie);
  const char* text = FarewellOf(cause);
  // This also guards the AchievementOf call below, which indexes its list without a range check.
  if (!text) return;
  if (eng::Text* label = TextDie.Get()) label->SetText(text);
  // Done even when there is no label to write to. The key is not always the cause's own name:
  // JumpedPier stores "WC". Dying the same way again writes the same value.
  eng::Settings::Get().SetString(ManagerGame::AchievementOf(ManagerGame::PlayerDie), StoredKeys::Earned);
}

SHEEP_COMPONENT(DieSceneManager, [](eng::TypeBuilder<DieSceneManager>& t) { t.Field("TextDie", &DieSceneManager::TextDie); });

}  // namespace game
