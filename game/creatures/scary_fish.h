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

// An angler fish: swims by its path agent facing where it heads, bites the submarine once
// per contact, and dies to torpedo blasts, leaving its reward.
// Its collider field keeps the tuna's name, as this species has always had it.
class ScaryFish : public Entity {
 private:
  eng::Ref<eng::SpriteRenderer> sprite16;  // the first in its object and children, taken at Awake

 public:
  eng::Ref<eng::ParticleSystem> boomObj16;
  eng::Ref<eng::GameObject> Picture16;

 private:
  eng::Ref<eng::AudioSource> ScaryFish_die;  // the audio source of its own object, taken at Start

 public:
  eng::TemplateRef Coins16;
  int Lives16 = 2;

 private:
  eng::Ref<eng::PolygonCollider2D> BC_Tuna;  // its own collider, taken at Start

 public:
  eng::Ref<eng::PathAgent> aiPath;

  // Blast damage; at Lives16 <= 0 the fish dies once (see DamageFish).
  void GetDamage(int Damage) override;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
};

}  // namespace game
