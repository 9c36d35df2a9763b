#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {

class DataError;

// The project's settings files (physics layers, event definitions, input actions):
// each facility registers how to read its own, and they are all read before the
// first scene is built, so that a bad one stops the run with its DataError instead
// of falling back to defaults that break later. A file missing from the project
// leaves that facility on its defaults; one that is present must be right.
class ProjectFiles {
 public:
  // From a static initialiser. LOAD reads and keeps the file (later calls return at
  // once) and throws DataError when it is bad. FILES are the paths under assets/ it
  // reads.
  static bool Register(std::string name, std::function<void()> load, std::vector<std::string> files = {});
  // The same for a folder of settings files: LOAD reads and keeps the file at
  // RELATIVE, for every .json file directly in FOLDER (under assets/), in name order.
  static bool RegisterFolder(std::string name, std::string folder,
                             std::function<void(const std::string& relative)> load);
  // Runs every loader; the first DataError goes to the caller. Engine::LoadSceneNow
  // calls it before building; the executable calls it before its engine starts.
  static void LoadAll();
  // Runs every loader on every file, handing each DataError to FAILED and going on
  // with the next file. Returns how many of the registered files exist.
  static int LoadEach(const std::function<void(const DataError&)>& failed);
  // Whether RELATIVE (a path under assets/) is one of the registered settings files.
  static bool Reads(const std::string& relative);
};

}  // namespace eng
