#pragma once
#include "app/command_line.h"

namespace app {

// Runs the game as the options say; returns the process exit code
// (0 done, 1 the run failed: a scene, script or file could not be used).
int RunApplication(const AppOptions& options);

}  // namespace app
