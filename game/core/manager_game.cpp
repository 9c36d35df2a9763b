/*
 * Reads and writes the stored number of attempts, loads the sound switch, and turns a cause of
 * death into its achievement key or its name. The statics declared in the header carry the state
 * from scene to scene, and a reset function registered with eng::ProcessState puts them back.
 */
#include "game/core/manager_game.h"

#include "engine/core/process_state.h"
#include "engine/data/type_registry.h"
#include "engine/store/settings.h"
#include "game/core/stored_keys.h"

namespace game {

SHEEP_COMPONENT(ManagerGame, nullptr);

int ManagerGame::GetAttempt() { return eng::Settings::Get().GetInt(StoredKeys::CollAttemption, 3); }

void ManagerGame::SetAttempt(int value) { eng::Settings::Get().SetInt(StoredKeys::CollAttemption, value); }

// Only a stored 1 means sound on; any other number turns it off.
void ManagerGame::LoadSoundGame() { SoundGame = eng::Settings::Get().GetInt(StoredKeys::SoundGame, 1) == 1; }

// ListAchiev has "Fly" at 1 and "WC" at 2, the reverse of JumpedPier = 1 and Skyrocket = 2, so
// these two are crossed and the rest use their own index. The cause must lie within 0 to 9.
const std::string& ManagerGame::AchievementOf(TypeOfDie cause) {
  switch (cause) {
    case TypeOfDie::JumpedPier: return ListAchiev[2];
    case TypeOfDie::Skyrocket: return ListAchiev[1];
    default: return ListAchiev[static_cast<int>(cause)];
  }
}

const char* ManagerGame::NameOf(TypeOfDie cause) {
  static constexpr const char* names[] = {"Сrash",     "JumpedPier", "Skyrocket", "NoFuel", "SpanchBob",
                                          "EatFish",   "BetLife",    "Kraken",    "Boom",   "PeepingTom"};
  int i = static_cast<int>(cause);
  return i >= 0 && i < 10 ? names[i] : "?";
}

void ManagerGame::ResetForNewProcess() {
  // These values repeat the initialisers in the header and must change with them. The stored
  // settings are not touched.
  ListAchiev = {"Crash", "Fly", "WC", "NoFuel", "SpanchBob", "EatFish", "BetLife", "Kraken", "Boom", "PeepingTom"};
  PlayerDie = TypeOfDie::Сrash;
  SoundGame = false;
  PlayerCoints = 0;
}

namespace {
const bool registered [[maybe_unused]] = eng::ProcessState::Register("ManagerGame", [] { ManagerGame::ResetForNewProcess(); });
}  // namespace

}  // namespace game
