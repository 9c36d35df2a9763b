#pragma once
#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/template_library.h"
#include "engine/path/path_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/submarine/entity.h"

namespace game {

// A green bass: swims by its path agent facing where it heads, bites the submarine once
// per contact, and dies to torpedo blasts, leaving its reward.
class Bass : public Entity {
 private:
  eng::Ref<eng::SpriteRenderer> sprite;  // the first in its object and children, taken at Awake

 public:
  eng::Ref<eng::ParticleSystem> boomObj;
  eng::Ref<eng::GameObject> Picture;

 private:
  eng::Ref<eng::AudioSource> Bass_die;  // the audio source of its own object, taken at Start

 public:
  eng::TemplateRef Coins;
  int Lives = 2;

 private:
  eng::Ref<eng::BoxCollider2D> BC_Bass;  // its own collider, taken at Start

 public:
  eng::Ref<eng::PathAgent> aiPath;

  // Blast damage; at Lives <= 0 the fish dies once (see DamageFish).
  void GetDamage(int Damage) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
