/*
 * Registers the AddMoney field and the ShowAdver method with the type registry under their own
 * member names.
 */
#include "game/attempts/advertising_scene_manager.h"

#include "engine/data/type_registry.h"
#include "engine/hud/button.h"

namespace game {

SHEEP_COMPONENT(AdvertisingSceneManager, [](eng::TypeBuilder<AdvertisingSceneManager>& t) {
  t.Field("AddMoney", &AdvertisingSceneManager::AddMoney);
  t.Method("ShowAdver", &AdvertisingSceneManager::ShowAdver);
});

}  // namespace game
