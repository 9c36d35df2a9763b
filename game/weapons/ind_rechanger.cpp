#include "game/weapons/ind_rechanger.h"

#include "engine/data/type_registry.h"

namespace game {

void IndRechanger::Shoot(float dTime) {
  if (indikator) indikator->fillAmount = 0;
  StartCoroutine("shoot", shoot(dTime));
}

eng::Routine IndRechanger::shoot(float dTime) {
  const float step = dTime / static_cast<float>(CountPos);
  for (int i = 0; i < CountPos; ++i) {
    if (indikator) indikator->fillAmount += 1.0f / static_cast<float>(CountPos);
    co_await eng::Wait(step);
  }
  if (indikator) indikator->fillAmount = 1;
}

SHEEP_COMPONENT(IndRechanger, [](eng::TypeBuilder<IndRechanger>& t) {
  t.Field("indikator", &IndRechanger::indikator);
  t.Method("Shoot", &IndRechanger::Shoot);
});

}  // namespace game
