#include "app/application.h"

#include <cstdio>
#include <fstream>

#include "engine/core/engine.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/state_dump.h"
#include "engine/store/settings.h"
#include "game/core/stored_keys.h"

namespace app {
namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;

bool WriteDump(const std::string& file) {
  std::ofstream out(file);
  if (!out) {
    eng::Log::Error("cannot write the dump to " + file);
    return false;
  }
  out << eng::DumpState(eng::Engine::Get().scene()).dump(2) << '\n';
  return static_cast<bool>(out);
}

}  // namespace

int RunApplication(const AppOptions& o) {
  if (!o.assets.empty()) eng::SetAssetRoot(o.assets);
  eng::Settings::Open(o.store);
  std::filesystem::path log = o.logFile.empty() ? eng::Settings::Get().Path().parent_path() / "sheep.log"
                                                : std::filesystem::path(o.logFile);
  eng::Log::SetFile(log);

  eng::Engine engine(eng::Engine::Options{o.headless});
  std::string first = o.scene.empty() ? game::Scenes::First : o.scene;
  try {
    engine.LoadSceneNow(first);
  } catch (const eng::DataError& e) {
    std::fprintf(stderr, "sheep: %s\n", e.what());
    return 1;
  }

  for (int i = 0; i < o.frames; ++i) engine.Frame(kHeadlessFrame);

  int code = 0;
  if (!o.dump.empty() && !WriteDump(o.dump)) code = 1;
  eng::Log::SetFile({});
  return code;
}

}  // namespace app
