#pragma once
#include <filesystem>
#include <string>

#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "engine/hud/screen.h"
#include "support/engine_fixture.h"

// An engine whose private assets folder holds copies of the game's own item
// definitions, inventory templates, configuration and their art, so that test
// scenes build on the real data. The screen is 1920 × 1080 unless a test says otherwise.
class InventoryTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    savedScreen_ = eng::Screen::size();
    eng::Screen::SetSize(1920, 1080);
    for (const char* part : {"data/items", "data/inventory_config.json", "templates/inventory", "art/items", "art/hud"})
      CopyAsset(part);
  }
  void TearDown() override {
    EngineTest::TearDown();
    eng::Screen::SetSize(static_cast<int>(savedScreen_.x), static_cast<int>(savedScreen_.y));
  }
  // Writes scene NAME of OBJECTS (an array of object descriptions) and loads it now.
  void MakeScene(const std::string& name, const scene_json::Json& objects) {
    WriteJson("scenes/" + name + ".json", scene_json::Scene(objects));
    engine().LoadSceneNow(name);
  }

  eng::Vec2 savedScreen_;
};
