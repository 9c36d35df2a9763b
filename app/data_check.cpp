#include "app/data_check.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

#include "app/asset_folder.h"
#include "engine/audio/audio_device.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_asset.h"
#include "engine/data/data_error.h"
#include "engine/data/project_files.h"
#include "engine/data/scene_file.h"
#include "engine/data/template_library.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// The .json files under FOLDER of the assets, as paths under assets/, in a stable order.
std::vector<std::string> JsonFiles(const std::string& folder, bool recursive) {
  std::vector<std::string> out;
  const fs::path root = eng::AssetRoot();
  std::error_code ec;
  auto take = [&](const fs::directory_entry& entry) {
    std::error_code kind;
    if (entry.is_regular_file(kind) && entry.path().extension() == ".json")
      out.push_back(entry.path().lexically_relative(root).generic_string());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  } else {
    for (fs::directory_iterator it(root / folder, ec), end; !ec && it != end; it.increment(ec)) take(*it);
  }
  std::sort(out.begin(), out.end());
  return out;
}

class Collector {
 public:
  explicit Collector(DataCheckReport& report) : report_(report) {}

  // A file broken once is told once: what names it fails again with the same error.
  void Failed(const eng::DataError& e) {
    if (reported_.insert(e.file()).second) report_.errors.push_back(e.what());
  }
  // Loads FILE. An error of another file that FILE names waits: that file is checked
  // on its own too and then told at its own place, without the chain of names.
  void Try(const std::string& file, const std::function<void()>& load) {
    try {
      load();
    } catch (const eng::DataError& e) {
      if (e.file() == file)
        Failed(e);
      else
        named_.emplace(e.file(), e);
    }
  }
  // The named files that were not checked on their own (outside the usual folders).
  void FlushNamed() {
    for (const auto& [file, e] : named_) Failed(e);
  }

 private:
  DataCheckReport& report_;
  std::set<std::string> reported_;
  std::map<std::string, eng::DataError> named_;
};

}  // namespace

DataCheckReport CheckData() {
  DataCheckReport report;
  Collector collect(report);
  eng::AudioDevice::UseSilent();
  eng::Engine engine;
  // Settings first: scenes and templates name their layers and events.
  report.settingsFiles = eng::ProjectFiles::LoadEach([&](const eng::DataError& e) { collect.Failed(e); });
  for (const std::string& file : JsonFiles("data", true)) {
    if (eng::ProjectFiles::Reads(file)) continue;
    ++report.dataAssets;
    collect.Try(file, [&] { eng::Assets::LoadAny(file); });
  }
  for (const std::string& file : JsonFiles("templates", true)) {
    ++report.templates;
    collect.Try(file, [&] { eng::TemplateLibrary::Load(file); });
  }
  const std::vector<std::string> scenes = JsonFiles("scenes", false);
  // A mistyped folder must not pass for a sound one.
  if (scenes.empty())
    collect.Failed(eng::DataError(eng::AssetRoot().string(), "",
                                  "expected an assets folder holding scenes/NAME.json; there are no scenes in it"));
  for (const std::string& file : scenes) {
    ++report.scenes;
    const std::string name = fs::path(file).stem().string();
    collect.Try(file, [&] { eng::BuildSceneFromFile(name); });
  }
  collect.FlushNamed();
  return report;
}

int RunDataCheck(const std::string& assets) {
  eng::SetAssetRoot(FindAssets(assets));
  const DataCheckReport report = CheckData();
  for (const std::string& error : report.errors) std::fprintf(stderr, "sheep: %s\n", error.c_str());
  const std::string counted = std::to_string(report.scenes) + " scenes, " + std::to_string(report.templates) +
                              " templates, " + std::to_string(report.dataAssets) + " data assets and " +
                              std::to_string(report.settingsFiles) + " settings files in " +
                              eng::AssetRoot().string();
  if (!report.errors.empty()) {
    std::fprintf(stderr, "sheep: %zu broken %s among %s\n", report.errors.size(),
                 report.errors.size() == 1 ? "file" : "files", counted.c_str());
    return 1;
  }
  std::printf("sheep: no errors in %s\n", counted.c_str());
  return 0;
}

}  // namespace app
