/*
 * Awake reads one stored string for each listed picture and sets its image on or off by it. That
 * same switch is what AchievLabel tests before it shows a caption.
 */
#include "game/core/achiev_screen.h"

#include "engine/data/type_registry.h"
#include "engine/hud/image.h"
#include "engine/store/settings.h"
#include "game/core/stored_keys.h"

namespace game {

std::string AchievScreen::KeyOf(const std::string& name) { return name == "Crashed" ? "Crash" : name; }

void AchievScreen::Awake() {
  eng::Settings& store = eng::Settings::Get();
  // The match is exact: "open" counts as earned, while "Open", the value of a bought submarine,
  // would not.
  for (const eng::Ref<eng::Image>& ref : Pictures)
    if (eng::Image* picture = ref.Get()) picture->SetEnabled(store.GetString(KeyOf(picture->name())) == StoredKeys::Earned);
}

SHEEP_COMPONENT(AchievScreen, [](eng::TypeBuilder<AchievScreen>& t) { t.Field("Pictures", &AchievScreen::Pictures); });

}  // namespace game
