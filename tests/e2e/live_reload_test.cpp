#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "engine/data/data_asset.h"
#include "engine/store/settings.h"
#include "support/engine_fixture.h"

namespace {

namespace fs = std::filesystem;

// Every shipped data asset goes through a live reload with what the game may change in
// it: its data form reads back (no asset falls back to its file with a warning), and
// the scenes of the game reload as they load.
class ShippedLiveReload : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    eng::AudioDevice::UseSilent();
    eng::Settings::Open(dir_.path() / "store.db");
    for (const char* part : {"scenes", "templates", "data", "art", "sound"}) CopyAsset(part);
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Settings::Close();
  }
};

TEST_F(ShippedLiveReload, EveryDataAssetCarriesOverAndEveryScenesReloads) {
  engine().LoadSceneNow("Menu");
  int assets = 0;
  for (const auto& entry : fs::recursive_directory_iterator(dir_.path() / "data")) {
    if (entry.path().extension() != ".json") continue;
    const nlohmann::json j = nlohmann::json::parse(std::ifstream(entry.path()));
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string() || entry.path().parent_path().filename() == "input")
      continue;
    eng::Assets::LoadAny(fs::relative(entry.path(), dir_.path()).generic_string());
    ++assets;
  }
  ASSERT_GT(assets, 10);
  for (const char* name : {"Menu", "SampleScene", "Shop", "Base", "MapEditor"}) {
    SCOPED_TRACE(name);
    engine().LoadSceneNow(name);
    Frames(2);
    eng::LogCapture log;
    ASSERT_TRUE(engine().ReloadNow()) << engine().lastReload().error;
    EXPECT_EQ(log.Count(eng::LogLevel::Warning, "what the game changed in it is lost"), 0);
    EXPECT_EQ(scene().name(), name);
    Frames(2);
  }
}

}  // namespace
