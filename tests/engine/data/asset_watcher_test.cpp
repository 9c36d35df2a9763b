/*
 * Writes, renames and deletes files in a temporary folder and checks which of these changes an
 * AssetWatcher on that folder reports through Poll. Each test fills the folder before it builds
 * the watcher, so that only later changes are under test. Both share one polling loop, which ends
 * at the first report or when its wait runs out.
 */
#include "engine/data/asset_watcher.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "support/temp_dir.h"

using namespace eng;
namespace fs = std::filesystem;

namespace {

class AssetWatcherTest : public ::testing::Test {
 protected:
  void Write(const std::string& relative, const std::string& text = "{}") {
    fs::create_directories((dir_.path() / relative).parent_path());
    std::ofstream(dir_.path() / relative) << text;
  }
  // Polls for up to FOR; whether the watcher reported a change.
  static bool Reported(AssetWatcher& w, std::chrono::milliseconds wait = std::chrono::milliseconds(3000)) {
    // The steady clock keeps the wait right when the system time is set. A reported change ends
    // the loop early, while a check that nothing is reported lasts the whole wait.
    const auto until = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < until) {
      if (w.Poll()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
  }
  static constexpr std::chrono::milliseconds kQuiet{30};
  // Must stay well above kQuiet, so that a report held back for the quiet time would still arrive
  // within the wait and fail the check.
  static constexpr std::chrono::milliseconds kNothing{400};
  TempDir dir_;
};

TEST_F(AssetWatcherTest, ABurstOfSavesIsReportedOnceWhenItIsOver) {
  Write("scenes/Menu.json");
  AssetWatcher w(dir_.path(), kQuiet);
  ASSERT_TRUE(w.Watching());
  EXPECT_FALSE(Reported(w, kNothing)) << "nothing changed yet";
  for (int i = 0; i < 5; ++i) Write("scenes/Menu.json", std::to_string(i));
  EXPECT_TRUE(Reported(w));
  EXPECT_FALSE(Reported(w, kNothing)) << "one report for the burst";
}

TEST_F(AssetWatcherTest, EveryKindOfChangeToAnAssetCountsAndOtherFilesDoNot) {
  Write("data/items/barrel.json");
  Write("art/sub.svg", "<svg/>");
  Write("sound/shot.wav", "RIFF");
  AssetWatcher w(dir_.path(), kQuiet);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool counts;
  };
  const fs::path root = dir_.path();
  // The order matters: the rename uses up the .tmp file of the case before it, and the last case
  // needs the folder made just above it. The cases that must not count come first, so no late
  // report of a counted change can be taken for theirs.
  const Case cases[] = {
      {"an editor's swap file", [&] { Write("data/items/.barrel.json.swp"); }, false},
      {"a backup file", [&] { Write("data/items/barrel.json~"); }, false},
      {"a temporary file", [&] { Write("data/items/barrel.json.tmp"); }, false},
      {"a save through a rename", [&] { fs::rename(root / "data/items/barrel.json.tmp", root / "data/items/barrel.json"); }, true},
      {"art written", [&] { Write("art/sub.svg", "<svg></svg>"); }, true},
      {"a WAV sound written", [&] { Write("sound/shot.wav", "RIFF...."); }, true},
      {"an Ogg Vorbis sound written", [&] { Write("sound/sea.ogg", "OggS"); }, true},
      {"a file deleted", [&] { fs::remove(root / "art/sub.svg"); }, true},
      {"a file in a folder made after the watch began", [&] { Write("templates/new/fish.json"); }, true},
      {"a file in that folder again", [&] { Write("templates/new/fish.json", "[]"); }, true},
  };
  for (const Case& c : cases) {
    c.change();
    EXPECT_EQ(Reported(w, c.counts ? std::chrono::milliseconds(3000) : kNothing), c.counts) << c.what;
  }
}

}  // namespace
