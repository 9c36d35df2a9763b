/*
 * Loads the stored balance into ManagerGame::PlayerCoints at start, then redraws the label from
 * that shared value on each update, so changes show without notification.
 */
#include "game/submarine/coints_control.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"

namespace game {

void CointsControl::Start() {
  T_Coints = GetComponent<eng::Text>();
  ManagerGame::PlayerCoints = eng::Settings::Get().GetInt(StoredKeys::Coins, 0);
  if (T_Coints) T_Coints->text = std::to_string(ManagerGame::PlayerCoints);
}

void CointsControl::Update() {
  // Start's text lacks this "c" suffix.
  if (T_Coints) T_Coints->text = std::to_string(ManagerGame::PlayerCoints) + "c";
}

SHEEP_COMPONENT(CointsControl, nullptr);

}  // namespace game
