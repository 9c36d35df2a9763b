#pragma once

namespace game {

struct SwimRotateResult {
  float angle = 0;         // the hull's new angle about z, degrees
  bool inversion = false;  // the turn used the left-facing half of the circle
  bool snapped = false;    // the stick crossed to the other half: the angle jumped there
};

// One turning step of the hull toward the stick (H, V), with V != 0, from angle EZ.
// When the stick crosses between the right (H >= 0) and left (H < 0) halves the hull
// jumps to the stick's angle at once, so it never swings through 180 degrees; within
// a half it eases the shortest way round by 2 x DT of the remaining difference.
SwimRotateResult SwimRotateStep(float H, float V, float ez, bool inversion, float dt);

}  // namespace game
