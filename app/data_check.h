#pragma once
#include <string>
#include <vector>

namespace app {

// What a check of the assets folder found.
struct DataCheckReport {
  std::vector<std::string> errors;  // one DataError message a line, each broken file once
  int settingsFiles = 0, dataAssets = 0, templates = 0, scenes = 0;
};

// Loads every settings file, data asset (tables, story, dialogue trees, item
// definitions), template and scene under the current assets folder, following
// every reference they make, and collects the errors. A file is read the way the
// game reads it, so it stops at its first error; every broken file is reported,
// each once, at its own place. Call it with no engine alive: it makes its own.
DataCheckReport CheckData();

// `sheep --check [--assets DIR]`: checks ASSETS (or the folder the game would
// find), then prints the errors one a line on standard error, or a summary on
// standard output. Returns the exit code: 0 for no errors, 1 otherwise.
int RunDataCheck(const std::string& assets);

}  // namespace app
