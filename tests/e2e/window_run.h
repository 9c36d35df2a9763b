#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "support/display.h"
#include "support/temp_dir.h"

// Plays SCRIPT (under tests/e2e/scripts) in a real 1280 x 720 window on a copy of the
// shipped assets in DIR, whose dive scene EDIT changes first; SCENE is the scene to open
// ("" for the game's first). Gives the exit code; the output is in DIR/log.txt.
inline int PlayInWindow(const TempDir& dir, const std::string& scene, const std::string& script,
                        const std::function<void(nlohmann::json& dive)>& edit) {
  namespace fs = std::filesystem;
  fs::copy(SHEEP_ASSETS_DIR, dir.path() / "assets", fs::copy_options::recursive);
  const fs::path divePath = dir.path() / "assets/scenes/SampleScene.json";
  nlohmann::json dive = nlohmann::json::parse(std::ifstream(divePath));
  edit(dive);
  std::ofstream(divePath) << dive.dump(1);
  // The window's system libraries (the X display's drivers, loaded and unloaded by SDL)
  // leave allocations behind that no suppression can name; the game's own leaks are
  // checked by the headless runs of the same code.
  const std::string cmd = "cd " + dir.path().string() + " && ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 " +
                          SHEEP_BINARY_DIR + "/sheep --assets " + (dir.path() / "assets").string() +
                          (scene.empty() ? "" : " --scene " + scene) + " --size 1280x720 --store s.db --script " +
                          SHEEP_ASSETS_DIR + "/../tests/e2e/scripts/" + script + " >log.txt 2>&1";
  const int status = std::system(cmd.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
