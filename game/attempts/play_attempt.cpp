/*
 * Spends one attempt and loads SampleScene, or loads the Advertisement scene when none is left.
 */
#include "game/attempts/play_attempt.h"

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "game/attempts/advertising_attempt.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"

namespace game {

void PlayAttempt::B_PlayDive() {
  int stock = ManagerGame::GetAttempt();
  if (stock <= 0) {
    eng::Engine::Get().LoadScene(Scenes::Advertisement);
    return;
  }
  ManagerGame::SetAttempt(--stock);
  // Going from 1 to 0 starts the refill wait; going from 3 to 2 leaves the stored time alone.
  if (stock == 0) AdvertisingAttempt::StoreTime(eng::Clock::Now());
  eng::Engine::Get().LoadScene(Scenes::SampleScene);
}

SHEEP_COMPONENT(PlayAttempt, [](eng::TypeBuilder<PlayAttempt>& t) { t.Method("B_PlayDive", &PlayAttempt::B_PlayDive); });

}  // namespace game
