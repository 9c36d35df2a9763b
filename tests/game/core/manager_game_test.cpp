/*
 * Checks the static side of ManagerGame against the settings store: the count of attempts, the
 * sound switch and the achievement key for each cause of death. Process state and the open store
 * are global, so each test starts from a reset and a store in its own temporary folder.
 */
#include <gtest/gtest.h>

#include <utility>

#include "engine/core/process_state.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"
#include "support/temp_dir.h"

using game::ManagerGame;
using Cause = game::ManagerGame::TypeOfDie;

class ManagerGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessState::ResetAll();
    eng::Settings::Open(dir_.path() / "s.db");
  }
  // Runs before dir_ is destroyed, so the store is closed while its folder still exists.
  void TearDown() override { eng::Settings::Close(); }
  TempDir dir_;
};

TEST_F(ManagerGameTest, AttemptReadsThreeWithoutWritingAndStoresWhatIsWritten) {
  EXPECT_EQ(ManagerGame::GetAttempt(), 3);
  EXPECT_FALSE(eng::Settings::Get().HasKey(game::StoredKeys::CollAttemption));
  ManagerGame::SetAttempt(5);
  // The key is spelled out, so renaming the constant's value, which would lose players' saved
  // counts, fails here.
  EXPECT_EQ(eng::Settings::Get().GetInt("CollAttemption"), 5) << "no clamping here";
  eng::Settings::Open(dir_.path() / "s.db");  // a restart
  EXPECT_EQ(ManagerGame::GetAttempt(), 5);
}

TEST_F(ManagerGameTest, TheSoundSwitchComesFromTheStoreAndIsOnWhenAbsent) {
  // -1 stands for nothing stored and has to come first, because the later cases write the key into
  // the same store.
  const std::pair<int, bool> cases[] = {{-1, true}, {1, true}, {0, false}, {2, false}};
  for (auto [stored, on] : cases) {
    if (stored >= 0) eng::Settings::Get().SetInt(game::StoredKeys::SoundGame, stored);
    // Starts from the opposite value, so the load has to change it in each case.
    ManagerGame::SoundGame = !on;
    ManagerGame::LoadSoundGame();
    EXPECT_EQ(ManagerGame::SoundGame, on) << stored;
  }
}

TEST_F(ManagerGameTest, AchievementOfEachCause) {
  const std::pair<Cause, const char*> table[] = {
      {Cause::Сrash, "Crash"},        {Cause::JumpedPier, "WC"},      {Cause::Skyrocket, "Fly"},
      {Cause::NoFuel, "NoFuel"},      {Cause::SpanchBob, "SpanchBob"}, {Cause::EatFish, "EatFish"},
      {Cause::BetLife, "BetLife"},    {Cause::Kraken, "Kraken"},      {Cause::Boom, "Boom"},
      {Cause::PeepingTom, "PeepingTom"}};
  for (auto [cause, key] : table) EXPECT_EQ(ManagerGame::AchievementOf(cause), key) << static_cast<int>(cause);
  EXPECT_EQ(static_cast<int>(Cause::Сrash), 0);
  // These two bytes are U+0421 in UTF-8. A Latin C is the single byte 0x43, so a name typed with
  // it looks the same but does not match.
  EXPECT_STREQ(ManagerGame::NameOf(Cause::Сrash), "\xD0\xA1rash") << "the first letter is the Cyrillic Es";
  EXPECT_EQ(ManagerGame::ListAchiev[1], "Fly");
  EXPECT_EQ(ManagerGame::ListAchiev[2], "WC");
}
