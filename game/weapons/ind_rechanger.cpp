#include "game/weapons/ind_rechanger.h"

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/data/type_registry.h"

namespace game {

void IndRechanger::Shoot(float dTime) {
  if (indikator) indikator->fillAmount = 0;
  StartCoroutine("shoot", shoot(dTime));
}

eng::Routine IndRechanger::shoot(float dTime) {
  const double start = eng::Time::time();
  float climbed = 0;
  for (;;) {
    const double elapsed = eng::Time::time() - start;
    const bool over = elapsed >= dTime - eng::Time::dueTolerance;
    const float progress = over ? 1.0f : eng::Mathf::Clamp01(static_cast<float>(elapsed / dTime));
    if (indikator) indikator->fillAmount += progress - climbed;
    climbed = progress;
    if (over) break;
    co_await eng::NextFrame();
  }
  if (indikator) indikator->fillAmount = 1;
}

SHEEP_COMPONENT(IndRechanger, [](eng::TypeBuilder<IndRechanger>& t) {
  t.Field("indikator", &IndRechanger::indikator);
  t.Method("Shoot", &IndRechanger::Shoot);
});

}  // namespace game
