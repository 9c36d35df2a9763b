#pragma once
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/particle_system.h"

namespace game {

class MotorBoard;

// The boss motorboat's engine, on the collider object named "Engine" that belongs to
// the hull's body. Shot until its lives are used up, it burns and slows the boat to 3
// units a second; from then on the hull can be hurt.
class MotorBoardEngine : public eng::Component {
 public:
  eng::Ref<MotorBoard> sheep;
  eng::Ref<eng::ParticleSystem> Hit;
  eng::Ref<eng::ParticleSystem> firemotor;  // its object stays hidden until the engine burns
  int Lives = 0;

  // A bullet hit of COL. At Lives <= 0 (and on every later hit) the fire is shown and
  // played and the boat slowed.
  void GetDamage(int col);
  // Plays Hit at POS, turned to face the world point SHOOT.
  void ShowHit(eng::Vec3 pos, eng::Vec3 shoot);
};

}  // namespace game
