#pragma once
#include "engine/core/math.h"

namespace game {

// The submarine floats by its own model of two rounded hull ends dipping into the
// sea (the line y = 0), not by the physics engine's buoyancy.
//
// Lift of one end of radius R whose height is H. It is used as computed, negative
// values included (the middle formula turns negative from about H = 0.65 R on).
float ArhimedLift(float h, float r);

struct ArhimedForces {
  float h1 = 0, h2 = 0;  // end heights
  float F1 = 0, F2 = 0;  // their lifts
  float gravityScale = 0.5f;
  float torque = 0;
};

// Buoyancy of a horizontal capsule of SIZE (width along the hull, height across) whose
// rotation quaternion has z component QZ, centre height Y and MASS, for a physics
// step of FIXEDSTEP seconds. QZ is deliberately fed to sin as if it were an angle:
// that is how the hull has always been tilted by the model.
ArhimedForces ArhimedBuoyancy(eng::Vec2 size, float qz, float y, float mass, double fixedStep);

}  // namespace game
