#include "game/creatures/movement.h"

#include "engine/data/type_registry.h"

namespace game {

namespace {

// One axis of the bounce: past an edge the direction turns and the point sits on it.
void Bounce(float& pos, float& dir, float lo, float hi) {
  if (pos < lo) {
    dir = -dir;
    pos = lo;
  } else if (pos > hi) {
    dir = -dir;
    pos = hi;
  }
}

}  // namespace

void Movement::Awake() {
  moveIf = transform();
  movePos = transform()->position();
}

void Movement::FixedUpdate() {
  movePos.x += moveSpeed * moveValue.x;
  movePos.y += moveSpeed * moveValue.y;
  Bounce(movePos.x, moveValue.x, minPos.x, maxPos.x);
  Bounce(movePos.y, moveValue.y, minPos.y, maxPos.y);
  moveIf->SetPosition(movePos);
}

SHEEP_COMPONENT(Movement, [](eng::TypeBuilder<Movement>& t) {
  t.Field("minPos", &Movement::minPos);
  t.Field("maxPos", &Movement::maxPos);
});

}  // namespace game
