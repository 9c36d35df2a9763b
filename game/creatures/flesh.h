#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/data/template_library.h"
#include "engine/events/game_event.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/particle_system.h"
#include "game/submarine/entity.h"

namespace game {

// A killable creature body, the only creature bullets hurt: it bleeds where it is hit,
// gives up its chase when the submarine dies ("OnPlayerDeath"), and when killed leaves
// its reward and releases its place in its monster cell. Put it on the object that
// carries the creature's polygon collider, audio source and destination setter.
class Flesh : public Entity {
 public:
  int Lives = 1;
  eng::Ref<eng::GameObject> Appearance;
  eng::TemplateRef Reward;
  eng::Ref<eng::ParticleSystem> DestroyEffect;
  eng::Ref<eng::ParticleSystem> Blood;

 private:
  eng::Ref<eng::AudioSource> Sound_Die;
  eng::Ref<eng::PolygonCollider2D> PCol_Entity;

 public:
  // Bullet and blast damage. At Lives <= 0, once, while Appearance is still shown: the
  // body goes dark, the reward comes out, the monster cell lets the creature go (its
  // MonstrCellManager's destroy(), when it has one, which removes it at the end of the
  // frame) and otherwise the object goes after half a second.
  void GetDamage(int Damage) override;
  // Plays Blood at POS, turned to face the world point SHOOT.
  void ShowBlood(eng::Vec3 pos, eng::Vec3 shoot) override;
  // "OnPlayerDeath": the creature stops chasing.
  void FreeTarget(eng::GameEvent& event);

  void Start() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace game
