/*
 * Redraws the lives bar from a count of lives and LivesAll, which PlayerControl::Start overwrites
 * with its own total.
 */
#include "game/submarine/live_manager.h"

#include "engine/data/type_registry.h"

namespace game {

eng::Color LiveManager::ColorOfFraction(float f) {
  if (f > 0.5f) return {0.2666667f, 0.7411765f, 0.1960784f, 1};
  if (f > 0.2f) return {0.9843137f, 0.772549f, 0.1921569f, 1};
  return {0.7607843f, 0.2117647f, 0.08627451f, 1};
}

void LiveManager::MoveLives(int Live) {
  // A bar with no full lives set stays empty rather than dividing by 0.
  const float f = LivesAll > 0 ? static_cast<float>(Live) / static_cast<float>(LivesAll) : 0.0f;
  if (!ProgressLives) return;
  // With LivesAll at 10, 5 lives give f = 0.5, which is not above 0.5, so the bar turns yellow and
  // fills to 0.4.
  ProgressLives->color = ColorOfFraction(f);
  ProgressLives->fillAmount = f * 0.8f;
}

SHEEP_COMPONENT(LiveManager, [](eng::TypeBuilder<LiveManager>& t) {
  t.Field("ProgressLives", &LiveManager::ProgressLives);
  t.Field("LivesAll", &LiveManager::LivesAll);
});

}  // namespace game
