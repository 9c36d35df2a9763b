#pragma once
#include "engine/core/component.h"
#include "engine/data/record_ref.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/spawn/pool_spawner.h"
#include "game/missions/action_object.h"

namespace game {

// A grating that blasts break: a torpedo's blast or anything tagged "Explossion"
// touching it destroys it 0.2 s later. When it is the work piece of a Kill step the
// step that is current is marked done at the first hit; while the story's current step
// is another one, such a grating stands and hits do nothing.
class FenceGrating : public eng::Component {
 public:
  static constexpr double kGoesAfter = 0.2;  // seconds

  eng::Ref<eng::PoolSpawner> mySpawner;  // played at the hit, when set
  eng::RecordRef<ActionObject> missionOBJ;  // the step whose work piece the grating is

  void GetDamage();

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;

 private:
  eng::Routine OnCompleted(double delay);

  bool hit_ = false;  // a later blast must not complete the step that follows
};

}  // namespace game
