#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/log.h"
#include "engine/data/asset_path.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests read the log through LogCapture; keep the console for gtest's own report.
  if (!std::getenv("SHEEP_TEST_LOG")) eng::Log::SetStderr(false);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  eng::SetAssetRoot(SHEEP_ASSETS_DIR);
  return RUN_ALL_TESTS();
}
