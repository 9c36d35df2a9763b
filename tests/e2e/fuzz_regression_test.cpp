/*
 * Hands the raw bytes of each file in a loader's regression folder to fuzz::Run with that loader
 * and expects 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "fuzz/loaders.h"

// Inputs the fuzzers once crashed the game with, replayed through the same loaders.
TEST(FuzzRegressions, EveryStoredInputLoadsOrEndsAsADataError) {
  namespace fs = std::filesystem;
  const std::pair<const char*, fuzz::Loader> targets[] = {
      {"scene", fuzz::LoadScene},   {"template", fuzz::LoadTemplate},
      {"data_asset", fuzz::LoadDataAsset}, {"script", fuzz::LoadScript},
      {"physics_settings", fuzz::LoadPhysicsSettings},
  };
  fs::path root = fs::path(SHEEP_ASSETS_DIR).parent_path() / "fuzz" / "regressions";
  int replayed = 0;
  for (const auto& [name, load] : targets) {
    // A loader may have no folder; directory_iterator would throw on the missing path.
    if (!fs::exists(root / name)) continue;
    for (const auto& entry : fs::directory_iterator(root / name)) {
      SCOPED_TRACE(entry.path().string());
      std::stringstream text;
      // An empty file only sets failbit on text, so the loader still runs, with size 0.
      text << std::ifstream(entry.path(), std::ios::binary).rdbuf();
      std::string bytes = text.str();
      EXPECT_EQ(fuzz::Run(load, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
      ++replayed;
    }
  }
  // Missing folders are skipped silently, so a wrong root would otherwise pass with nothing
  // replayed.
  EXPECT_GT(replayed, 0);
}
