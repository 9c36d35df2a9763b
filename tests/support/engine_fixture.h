#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/process_state.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_asset.h"
#include "engine/data/template_library.h"
#include "support/scene_json.h"
#include "support/temp_dir.h"

// A fresh engine on an empty scene in a process as fresh as a new launch
// (eng::ProcessState), and a private assets folder to write data files into.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::ProcessState::ResetAll();
    savedRoot_ = eng::AssetRoot();
    eng::SetAssetRoot(dir_.path());
    engine_ = std::make_unique<eng::Engine>();
  }
  void TearDown() override {
    engine_.reset();
    eng::ProcessState::ResetAll();
    eng::SetAssetRoot(savedRoot_);
  }
  // Writes TEXT to RELATIVE under the private assets folder.
  void WriteAsset(const std::string& relative, const std::string& text) {
    auto p = dir_.path() / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
  }
  // Writes the JSON VALUE (a scene, a template, a data asset) to RELATIVE.
  void WriteJson(const std::string& relative, const scene_json::Json& value) { WriteAsset(relative, value.dump(2)); }
  // Copies a file or folder of the game's own assets into the private folder, so that
  // tests build on the shipped data.
  void CopyAsset(const std::string& relative) {
    namespace fs = std::filesystem;
    fs::create_directories((dir_.path() / relative).parent_path());
    fs::copy(Shipped(relative), dir_.path() / relative, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
  }
  static std::filesystem::path Shipped(const std::string& relative) {
    return std::filesystem::path(SHEEP_ASSETS_DIR) / relative;
  }
  // Templates and data assets are loaded once per process: forget them within a test
  // that changes their files.
  static void Forget() {
    eng::TemplateLibrary::UnloadAll();
    eng::Assets::UnloadAll();
  }
  // A new launch on the same assets folder: the engine and every process-wide state
  // start again (settings files written since are read).
  void Relaunch() {
    engine_.reset();
    eng::ProcessState::ResetAll();
    engine_ = std::make_unique<eng::Engine>();
  }
  eng::Engine& engine() { return *engine_; }
  eng::Scene& scene() { return engine_->scene(); }
  void Frames(int n) { engine_->RunFrames(n, 1.0 / 60.0); }

  TempDir dir_;
  std::filesystem::path savedRoot_;
  std::unique_ptr<eng::Engine> engine_;
};
