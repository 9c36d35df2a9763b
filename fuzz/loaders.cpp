/*
 * Runs one input through one data loader. Run sets the process up on its first call, drops what
 * earlier inputs loaded, then hands the bytes to the loader as text. Scene, template and data
 * asset loaders write that text under Root() and load it by name or path; the script and physics
 * loaders parse it directly. A DataError ends the input normally, while any other exception leaves
 * Run.
 */
#include "fuzz/loaders.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "app/script.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_asset.h"
#include "engine/data/data_error.h"
#include "engine/data/instantiate.h"
#include "engine/data/template_library.h"
#include "engine/physics/physics_settings.h"
#include "engine/store/settings.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// A fixed step, so that every input gets a physics step after it is enabled.
constexpr double kFrame = 0.02;

// Empty until Setup fills it, which is also how Setup knows it has already run.
fs::path& Root() {
  static fs::path root;
  return root;
}

void Write(const std::string& relative, const std::string& text) {
  std::ofstream(Root() / relative, std::ios::binary | std::ios::trunc) << text;
}

// Drops what the last input loaded: templates and data assets are kept per process.
void Forget() {
  eng::Engine::Get().NewEmptyScene();
  eng::TemplateLibrary::UnloadAll();
  eng::Assets::UnloadAll();
}

}  // namespace

void LoadScene(const std::string& text) {
  Write("scenes/Fuzz.json", text);
  eng::Engine::Get().LoadSceneNow("Fuzz");
  eng::Engine::Get().RunFrames(2, kFrame);
}

void LoadTemplate(const std::string& text) {
  Write("templates/fuzz.json", text);
  eng::InstantiatePath("templates/fuzz.json", {}, 0, nullptr);
  eng::Engine::Get().RunFrames(2, kFrame);
}

void LoadDataAsset(const std::string& text) {
  Write("data/fuzz.json", text);
  eng::Assets::LoadAny("data/fuzz.json");
}

void LoadScript(const std::string& text) { app::ParseScript(text, "fuzz.json"); }

void LoadPhysicsSettings(const std::string& text) {
  eng::PhysicsSettings::FromJson(eng::ParseJson(text, "data/physics.json"), "data/physics.json");
}

void Setup() {
  if (!Root().empty()) return;
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string tmpl = (fs::temp_directory_path() / "sheep-fuzz-XXXXXX").string();
  // The assets sit one level down so that settings.db can lie beside them and one remove_all of
  // the parent clears both.
  Root() = fs::path(mkdtemp(tmpl.data())) / "assets";
  fs::copy(SHEEP_ASSETS_DIR, Root(), fs::copy_options::recursive);
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(Root().parent_path(), ec);
  });
  eng::Log::SetStderr(false);
  eng::SetAssetRoot(Root());
  eng::Settings::Open(Root().parent_path() / "settings.db");
  new eng::Engine();  // lives as long as the process
}

int Run(Loader load, const uint8_t* data, size_t size) {
  Setup();
  // Clearing before the load also covers a previous input that ended in a DataError halfway
  // through.
  Forget();
  try {
    load(std::string(reinterpret_cast<const char*>(data), size));
  } catch (const eng::DataError&) {
  }
  return 0;
}

}  // namespace fuzz
