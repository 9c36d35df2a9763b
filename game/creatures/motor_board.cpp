/*
 * Drives the boss boat's hull from mooring to wreck. FixedUpdate moves it once start is set, by
 * Activate or from outside. Hits pass two gates in GetDamage, the engine's lives and the mission
 * step, before they cost Lives, and the hit that uses them up calls destroy, where destroyed_ lets
 * the ending run once.
 */
#include "game/creatures/motor_board.h"

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"
#include "game/creatures/motor_board_engine.h"
#include "game/missions/story_step.h"

namespace game {

namespace {

constexpr double kWreckGoesAfter = 1.0;
}

void MotorBoard::Start() { destroySpawner = eng::PoolSpawner::Find("DestroyBossMotorBoard"); }

void MotorBoard::FixedUpdate() {
  if (!start || !sheep) return;
  const eng::Vec2 left = -sheep->right();
  // Scaling by the step time makes speed a rate per second: at speed 3, a step of 0.02 s moves the
  // boat 0.06 units.
  sheep->Translate(eng::Vec3(left * (speed * eng::Time::deltaTime())));
}

void MotorBoard::Activate() { start = true; }

void MotorBoard::GetDamage(int col) {
  // A hull with no motor set skips this gate and can be hurt from the start.
  if (motor && motor->Lives > 0) return;
  // Sunk before its step is open, it would complete whatever step is open instead and
  // leave its own mission without a boat for good: until then the hull holds.
  if (!destroyed_ && KillStepAhead()) return;
  Lives -= col;
  if (Lives <= 0 && !destroyed_) destroy();
}

bool MotorBoard::KillStepAhead() const {
  const ActionObject* step = missionOBJ.Get();
  // A step without a work piece, or with Deactivate set, does not shield the hull.
  return KillStepNotOpen(step) && step->WorkPiece && !step->Deactivate;
}

void MotorBoard::ShowHit(eng::Vec3 pos, eng::Vec3 shoot) { creatures::PlayAt(Hit.Get(), pos, shoot); }

void MotorBoard::destroy() {
  if (destroyed_) return;
  // Set before the story and effects are touched, so a call that comes back here meanwhile returns
  // at once.
  destroyed_ = true;
  if (const ActionObject* step = missionOBJ.Get(); step && step->WorkPiece && step->WhatToDo == TypeOfAction::Kill) {
    MarkCurrentStepDone();
    AnnounceStepDone();
  }
  for (eng::ParticleSystem* fire : {fire1.Get(), fire2.Get(), fire3.Get()})
    if (fire) fire->Play();
  if (destroySpawner) destroySpawner->Play();
  eng::Destroy(gameObject(), kWreckGoesAfter);
}

SHEEP_COMPONENT(MotorBoard, [](eng::TypeBuilder<MotorBoard>& t) {
  t.Field("sheep", &MotorBoard::sheep);
  t.Field("motor", &MotorBoard::motor);
  t.Field("speed", &MotorBoard::speed);
  t.Field("start", &MotorBoard::start);
  t.Field("Lives", &MotorBoard::Lives);
  t.Field("Hit", &MotorBoard::Hit);
  t.Field("fire1", &MotorBoard::fire1);
  t.Field("fire2", &MotorBoard::fire2);
  t.Field("fire3", &MotorBoard::fire3);
  t.Field("missionOBJ", &MotorBoard::missionOBJ);
  t.Method("Activate", &MotorBoard::Activate);
  t.Method("destroy", &MotorBoard::destroy);
});

}  // namespace game
