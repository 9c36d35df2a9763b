#include "game/weapons/ind_rechanger.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/data/type_registry.h"

namespace game {

void IndRechanger::Shoot(float dTime) {
  ++shots;
  if (indikator) indikator->fillAmount = 0;
  StartCoroutine("shoot", shoot(dTime));
}

eng::Routine IndRechanger::shoot(float dTime) {
  const double start = eng::Time::time();
  const int shot = shots;
  // The refill of an earlier shot would end in the frame of the next one and show a
  // full indicator at once: only the latest shot's refill draws.
  for (; shot == shots; co_await eng::NextFrame()) {
    const double elapsed = eng::Time::time() - start;
    if (elapsed >= dTime - eng::Time::dueTolerance) {
      if (indikator) indikator->fillAmount = 1;
      co_return;
    }
    if (indikator) indikator->fillAmount = eng::Mathf::Clamp01(static_cast<float>(elapsed / dTime));
  }
}

SHEEP_COMPONENT(IndRechanger, [](eng::TypeBuilder<IndRechanger>& t) {
  t.Field("indikator", &IndRechanger::indikator);
  t.Method("Shoot", &IndRechanger::Shoot);
});

}  // namespace game
