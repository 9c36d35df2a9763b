#pragma once
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"

namespace game {

// A torpedo in flight. It runs straight along its own right axis for one second (so
// its range is speed × 1 s) and explodes on the first solid contact with anything but
// the submarine, the ground, another missile or an untagged object, or where its run
// ends. Its blast circle (a circle trigger on the same object, off until then) hurts
// every creature tagged "Enemy" it touches, and never the submarine.
class GameTorpedo : public eng::Component {
 public:
  eng::Ref<eng::ParticleSystem> boomObj1;
  // Dealt to each fish component of every enemy the blast touches.
  int Damage = 20;
  // Units per second.
  float speed = 0;
  // The visible body, hidden by the blast.
  eng::Ref<eng::GameObject> Picture;

  // Ends the run: the blast circle comes on, the body goes, and the object 1 s later.
  // Scheduled by name ("EndResourse") 1 s after the torpedo first becomes active.
  void EndResourse();

  // Contacts with objects of these tags never set a torpedo off: "Player", "Ground",
  // "Missile" and "Untagged".
  static bool Ignores(std::string_view tag);

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void Blast();
  void DamageEnemy(eng::GameObject& enemy);

  eng::Ref<eng::CircleCollider2D> trigger;
  bool _endresourse = false;
  bool stop = false;
};

}  // namespace game
