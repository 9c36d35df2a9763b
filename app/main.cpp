/*
 * Chooses what one start of the program does and turns the outcome into its exit code. A wrong
 * command line is told first and gives 2, even beside --help. Requests that need no game come
 * next, and RunApplication is reached last, with options that can end a run.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/asset_folder.h"
#include "app/command_line.h"
#include "app/data_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::ParseResult parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "sheep: %s\n%s", parsed.error.c_str(), app::UsageText().c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(app::UsageText().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(app::VersionText().c_str(), stdout);
    return 0;
  }
  // Comes before the folder test below because the check reports a folder without scenes itself,
  // with exit code 1.
  if (parsed.options.check) return app::RunDataCheck(parsed.options.assets);
  // A mistyped folder would otherwise be told as a missing first scene.
  if (!parsed.options.assets.empty() && !app::HoldsAssets(parsed.options.assets)) {
    std::fprintf(stderr, "sheep: --assets %s: expected an assets folder holding scenes/NAME.json; there is none\n",
                 parsed.options.assets.c_str());
    return 2;
  }
  if (parsed.options.headless && parsed.options.frames < 0 && parsed.options.script.empty()) {
    std::fprintf(stderr, "sheep: --headless needs --frames N or a --script that ends the run\n");
    return 2;
  }
  return app::RunApplication(parsed.options);
}
