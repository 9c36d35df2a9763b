#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/events/game_event.h"
#include "engine/hud/joystick.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/core/_controls.h"
#include "game/core/manager_game.h"
#include "game/submarine/entity.h"

namespace game {

class LiveManager;
class collectable;

// The submarine: floats by its own buoyancy, swims and turns with the joystick while
// its fuel grid holds fuel, takes damage and dies on contacts, and picks up coins,
// chests and repair capsules. Put it on the object that carries the rigid body and
// the horizontal capsule collider, so that the contacts reach it.
class PlayerControl : public Entity {
 public:
  eng::Ref<eng::Transform> Player;
  eng::Ref<eng::SpriteRenderer> Submarine;
  eng::Ref<eng::SpriteRenderer> Scraw;
  eng::Ref<eng::Transform> headlight;
  eng::Ref<eng::Transform> gunPoint;
  float MaxSpeed = 10;
  float CurrentSpeed = 0;
  float Thrust = 10;
  int Lives = 0;
  int AllLives = 0;
  float CurrentFuel = 0;
  float FuelSize = 0;
  float EffEngine = 1;
  eng::Ref<eng::Joystick> SwimControl;
  bool CanRotate = true;
  eng::Ref<LiveManager> LM;
  eng::Ref<eng::ParticleSystem> Engine;
  eng::Ref<eng::ParticleSystem> Contact;
  eng::Ref<eng::Transform> _pathfinder;
  bool Boom = false;
  eng::Ref<eng::AudioSource> m_Engine;
  eng::Ref<eng::Transform> missionTarget;
  eng::Ref<eng::Transform> TargetIndikator;
  // The world items within reach, in the order they came into reach.
  std::vector<eng::Ref<collectable>> WhatToCollect;

  // The act action ("Main"/"PlayerAction" performed): offers every item within reach
  // to the main grid once, in list order, then empties the list; nothing while the
  // time flow is stopped (the pause).
  void Execute();

  // Takes DAMAGE lives; below 0 the submarine dies of the cause its contacts decide.
  void GetDamage(int Damage) override;
  // Stores the depth reached as "BestDepth" when it beats the stored one.
  void SetRecord();
  // "OnMission_1": the arrow points at the object tagged by the event's "target".
  void FindMissionTarget(eng::GameEvent& event);

  // The cause of a death by lost lives after HARDCONTACTS hard ground contacts;
  // an explosion (BOOM) outranks every count.
  static ManagerGame::TypeOfDie CauseOfDeath(int hardContacts, bool boom);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const eng::Collision2D& collision) override;
  void OnTriggerEnter2D(eng::Collider2D* other) override;

 private:
  void ArhimedPower();
  void PointMissionArrow();
  float FuelInGrid() const;
  void Swim(float H);
  void SwimRotate(float H, float V);
  void StopEngine();
  // Writes CAUSE for the death screen, records the depth, goes, and leaves the dive.
  void DieOf(ManagerGame::TypeOfDie cause);
  void OnPlayerAction(const eng::CallbackContext& context);

  eng::Ref<eng::Rigidbody2D> RB_Player;
  eng::Ref<eng::CapsuleCollider2D> CC_Players;
  float fuelUsage = 0;
  int CollColisionOnGround = 0;
  std::unique_ptr<_Controls> controls;
  bool ff = true;
  bool inversion = false;
};

}  // namespace game
