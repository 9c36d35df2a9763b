/*
 * Takes the hits on the boat's engine and, once its lives are gone, lights the fire and sets the
 * hull's speed. The hull reads Lives from here to decide whether it can be hurt.
 */
#include "game/creatures/motor_board_engine.h"

#include "engine/data/type_registry.h"
#include "game/creatures/creature_rules.h"
#include "game/creatures/motor_board.h"

namespace game {

namespace {
constexpr float kBurningSpeed = 3;
}

void MotorBoardEngine::GetDamage(int col) {
  Lives -= col;
  // MotorBoard tests the same limit, so the hit that brings Lives to 0 also opens the hull.
  if (Lives > 0) return;
  if (firemotor) {
    firemotor->gameObject()->SetActive(true);
    firemotor->Play();
  }
  if (sheep) sheep->speed = kBurningSpeed;
}

void MotorBoardEngine::ShowHit(eng::Vec3 pos, eng::Vec3 shoot) { creatures::PlayAt(Hit.Get(), pos, shoot); }

SHEEP_COMPONENT(MotorBoardEngine, [](eng::TypeBuilder<MotorBoardEngine>& t) {
  t.Field("sheep", &MotorBoardEngine::sheep);
  t.Field("Hit", &MotorBoardEngine::Hit);
  t.Field("firemotor", &MotorBoardEngine::firemotor);
  t.Field("Lives", &MotorBoardEngine::Lives);
});

}  // namespace game
