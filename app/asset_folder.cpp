/*
 * Finds the folder a run reads its assets from, working from the executable's place and using the
 * working folder as the last resort.
 */
#include "app/asset_folder.h"

#include <SDL.h>

namespace app {

bool HoldsAssets(const std::filesystem::path& dir) {
  std::error_code ec;
  return std::filesystem::is_directory(dir / "scenes", ec);
}

namespace {

std::filesystem::path ExecutableFolder() {
  char* base = SDL_GetBasePath();
  const std::filesystem::path exeDir =
      base ? std::filesystem::path(base).parent_path() : std::filesystem::current_path();
  SDL_free(base);
  return exeDir;
}

std::filesystem::path InstalledAssets(const std::filesystem::path& exeDir) {
  return (exeDir / SHEEP_INSTALLED_ASSETS).lexically_normal();
}

}  // namespace

bool IsInstalledAssets(const std::filesystem::path& dir) {
  std::error_code ec;
  // equivalent() compares what is on disk, so a link or relative path matches too; a missing
  // folder gives false.
  return std::filesystem::equivalent(dir, InstalledAssets(ExecutableFolder()), ec);
}

std::filesystem::path FindAssets(const std::string& given) {
  if (!given.empty()) return given;
  const std::filesystem::path exeDir = ExecutableFolder();
  if (std::filesystem::path installed = InstalledAssets(exeDir); HoldsAssets(installed)) return installed;
  std::filesystem::path dir = exeDir;
  // From /p/build/app this tries /p/build/app/assets, /p/build/assets, /p/assets and /assets, then
  // gives up.
  for (int up = 0; up < 4; ++up, dir = dir.parent_path()) {
    if (HoldsAssets(dir / "assets")) return dir / "assets";
    if (dir == dir.parent_path()) break;
  }
  return "assets";
}

}  // namespace app
