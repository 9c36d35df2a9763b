#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/data/record_ref.h"
#include "engine/render/particle_system.h"
#include "engine/spawn/pool_spawner.h"
#include "game/missions/action_object.h"

namespace game {

class MotorBoardEngine;

// The boss motorboat's hull (the object whose body is tagged "BossSheep"). Once started
// it travels along its own left, speed units a second, and never stops by itself. Only
// bullets hurt it, and only after its engine burns; when the hull's lives are used up it
// is destroyed, once. While the story has not yet come to its Kill step the hull holds and
// the radar does not set it off (its mission finds it where the designer moored it).
class MotorBoard : public eng::Component {
 public:
  eng::Ref<eng::Transform> sheep;  // what moves: the boat
  eng::Ref<MotorBoardEngine> motor;
  float speed = 0;  // units per second; 3 once the engine burns
  bool start = false;
  int Lives = 0;
  eng::Ref<eng::ParticleSystem> Hit;
  eng::Ref<eng::ParticleSystem> fire1;
  eng::Ref<eng::ParticleSystem> fire2;
  eng::Ref<eng::ParticleSystem> fire3;
  // The step that asks for the boat to be killed, if any.
  eng::RecordRef<ActionObject> missionOBJ;

  // Starts the boat moving.
  void Activate();
  // A bullet hit of COL on the hull: ignored while the engine still has lives, and while
  // the boat's Kill step is ahead.
  void GetDamage(int col);
  // Whether missionOBJ is a Kill step with a work piece that the story has not come to
  // yet (neither current nor done).
  bool KillStepAhead() const;
  // Plays Hit at POS, turned to face the world point SHOOT.
  void ShowHit(eng::Vec3 pos, eng::Vec3 shoot);
  // Completes the current step when missionOBJ is a Kill step with a live work piece,
  // plays the fires and the "DestroyBossMotorBoard" spawner and
  // removes the boat a second later. Only the first call does anything.
  void destroy();
  bool isDestroyed() const { return destroyed_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  eng::Ref<eng::PoolSpawner> destroySpawner;  // "DestroyBossMotorBoard", when the scene has one
  bool destroyed_ = false;
};

}  // namespace game
