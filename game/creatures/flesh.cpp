/*
 * Runs a creature body from its first wound to its death. Start pauses both effects, takes the
 * collider and sound from its own object and subscribes to the submarine's death, which OnDestroy
 * undoes. GetDamage counts Lives down and walks through the death steps itself, much like
 * DamageFish but with a call to the monster cell manager among them.
 */
#include "game/creatures/flesh.h"

#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/path/destination_setter.h"
#include "game/core/event_names.h"
#include "game/core/manager_game.h"
#include "game/creatures/creature_rules.h"

namespace game {

void Flesh::Start() {
  if (DestroyEffect) DestroyEffect->Pause();
  if (Blood) Blood->Pause();
  PCol_Entity = GetComponent<eng::PolygonCollider2D>();
  Sound_Die = GetComponent<eng::AudioSource>();
  subscribed_ = eng::EventBus::Subscribe(Events::OnPlayerDeath, this, &Flesh::FreeTarget, 100);
}

void Flesh::OnDestroy() {
  // An object destroyed before its Start ran has subscribed_ still false and has nothing to undo.
  if (subscribed_) eng::EventBus::Unsubscribe(Events::OnPlayerDeath, this, &Flesh::FreeTarget);
}

void Flesh::GetDamage(int Damage) {
  Lives -= Damage;
  // Appearance is hidden two lines down, so a second killing hit stops here. With Appearance unset
  // the creature loses lives but never dies.
  if (Lives > 0 || !creatures::IsShown(Appearance)) return;
  if (PCol_Entity) PCol_Entity->SetEnabled(false);
  Appearance->SetActive(false);
  if (DestroyEffect) DestroyEffect->Play();
  eng::GameObject* reward = Reward ? eng::Instantiate(Reward, transform()->position(), 0) : nullptr;
  creatures::CallComponentMethod(*gameObject(), "MonstrCellManager", "destroy");
  Die(static_cast<float>(creatures::kFishGoesAfter));
  if (reward) eng::Destroy(reward, creatures::kRewardGoesAfter);
  if (Sound_Die && ManagerGame::SoundGame) Sound_Die->Play();
}

void Flesh::ShowBlood(eng::Vec3 pos, eng::Vec3 shoot) { creatures::PlayAt(Blood.Get(), pos, shoot); }

void Flesh::FreeTarget(eng::GameEvent& event) {
  // The setter is looked up when the event comes, and a creature without one is left as it is.
  if (auto* setter = GetComponent<eng::DestinationSetter>()) setter->target = nullptr;
}

SHEEP_COMPONENT(Flesh, [](eng::TypeBuilder<Flesh>& t) {
  t.Base<Entity>();
  t.Field("Lives", &Flesh::Lives);
  t.Field("Appearance", &Flesh::Appearance);
  t.Field("Reward", &Flesh::Reward);
  t.Field("DestroyEffect", &Flesh::DestroyEffect);
  t.Field("Blood", &Flesh::Blood);
});

}  // namespace game
