#pragma once
#include <array>
#include <string>

#include "engine/core/component.h"

namespace game {

// Process-wide game state: it outlives every scene. Only Attempt is stored. The
// component itself does nothing; scenes carry it so designers see where it lives.
class ManagerGame : public eng::Component {
 public:
  enum class TypeOfDie : int {
    Сrash = 0,  // the first letter is the Cyrillic Es, as the type has always been spelled
    JumpedPier = 1,
    Skyrocket = 2,
    NoFuel = 3,
    SpanchBob = 4,
    EatFish = 5,
    BetLife = 6,
    Kraken = 7,
    Boom = 8,
    PeepingTom = 9,
  };

  static inline std::array<std::string, 10> ListAchiev = {"Crash",     "Fly",     "WC",       "NoFuel", "SpanchBob",
                                                          "EatFish",   "BetLife", "Kraken",   "Boom",   "PeepingTom"};
  static inline TypeOfDie PlayerDie = TypeOfDie::Сrash;
  static inline bool SoundGame = false;
  static inline int PlayerCoints = 0;

  // Dives available: the stored "CollAttemption", 3 when absent. Reading never writes.
  static int GetAttempt();
  static void SetAttempt(int value);

  // The achievement key a death by CAUSE earns (the pier takes "WC", the sky "Fly").
  static const std::string& AchievementOf(TypeOfDie cause);
  static const char* NameOf(TypeOfDie cause);

  // The sound switch from the stored "SoundGame" (1, sound on, when absent), for a
  // launch that reaches the dive without passing the menu.
  static void LoadSoundGame();

  // Back to the values of a fresh launch (for tests that stand for a restart).
  static void ResetForNewProcess();
};

}  // namespace game
