/*
 * Keeps a text label equal to ManagerGame::GetAttempt(): the label is looked up once at start and
 * rewritten on every update.
 */
#include "game/attempts/tracking_attempt.h"

#include <string>

#include "engine/data/type_registry.h"
#include "engine/hud/text.h"
#include "game/core/manager_game.h"

namespace game {

void TrackingAttempt::Start() { T_Attempt = GetComponent<eng::Text>(); }

void TrackingAttempt::Update() {
  if (eng::Text* label = T_Attempt.Get()) label->SetText(std::to_string(ManagerGame::GetAttempt()));
}

SHEEP_COMPONENT(TrackingAttempt, nullptr);

}  // namespace game
