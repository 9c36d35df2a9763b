#pragma once
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"

namespace game {

// A fuel barrel in the sea. It blows up when a torpedo runs into it or a bullet hits
// it: its blast zone and effect show, the barrel vanishes and is gone 0.3 s later.
// The blast zone should be a child of the barrel, so that it goes with it.
class Fuel : public eng::Component {
 public:
  // Fuel in the barrel, 0..100: a uniform draw when the barrel is created; taken over
  // by the inventory when the barrel is collected.
  float Filling = 0;
  // The trigger area carrying Explosion, and the blast effect; both hidden until the blast.
  eng::Ref<eng::GameObject> ZoneExplos;
  eng::Ref<eng::GameObject> EffectExpl;

  // Shows the zone and the effect, hides and un-solids the barrel, and removes it after 0.3 s.
  void Explosion();

  void Awake() override;
  void Start() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

  // Whether a contact with OTHER sets the barrel off: it is tagged "Missile", "Torpedo" or "ETorpedo".
  static bool SetsOff(const eng::GameObject& other);

 private:
  eng::Ref<eng::SpriteRenderer> B;
  eng::Ref<eng::BoxCollider2D> BC;
};

}  // namespace game
