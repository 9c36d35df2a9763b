/*
 * Listens for the base-entry event from Awake to OnDestroy and, when the event names the base held
 * in BaseTransition, has the inventory asset save itself.
 */
#include "game/base/base_on_game_scene.h"

#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/base/base_transition.h"
#include "game/core/event_names.h"
#include "game/inventory/start_inventary.h"

namespace game {

void BaseOnGameScene::Awake() { eng::EventBus::Subscribe(Events::OnEnterBase, this, &BaseOnGameScene::OnEnterBase, 100); }

void BaseOnGameScene::OnDestroy() { eng::EventBus::Unsubscribe(Events::OnEnterBase, this, &BaseOnGameScene::OnEnterBase); }

void BaseOnGameScene::OnEnterBase(eng::GameEvent& event) {
  // The name is compared with the base last entered, not with currBase, so the sender must set
  // BaseTransition::_base before triggering the event.
  StartInventary* carried = MyInventery.Get();
  if (carried && event.GetString("BaseName") == BaseTransition::_base.name) carried->SaveInventary();
}

SHEEP_COMPONENT(BaseOnGameScene, [](eng::TypeBuilder<BaseOnGameScene>& t) {
  t.Field("MyInventery", &BaseOnGameScene::MyInventery);
  t.Field("currBase", &BaseOnGameScene::currBase);
});

}  // namespace game
