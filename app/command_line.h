#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
  bool headless = false;
  std::string scene;          // empty: the game's first scene
  int frames = -1;            // -1: run until the window closes
  std::string store;          // empty: the user's data folder
  std::string dump;           // write the live state here at the end
  std::string screenshot;     // write a PNG of the last frame here
  int width = 1280, height = 720;
  bool sizeGiven = false;     // --size: not the stored window size
  std::string script;         // play this script of timed steps
  std::string assets;         // another assets folder
  std::string logFile;        // empty: sheep.log beside the store
  bool fullscreen = false;
  bool watch = true;          // reload live when a file under the assets changes (window runs)
  std::optional<uint64_t> seed;  // none: a fixed seed headless, the system's in a window
  int fps = 60;                  // frames per second of a headless run
  bool help = false;
  bool version = false;
  bool check = false;            // check the data files instead of running the game
};

struct ParseResult {
  AppOptions options;
  std::string error;  // non-empty: the command line is wrong (exit code 2)
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string UsageText();
// "sheep VERSION", the project's version as the build knows it.
std::string VersionText();

}  // namespace app
