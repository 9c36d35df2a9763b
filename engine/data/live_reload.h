#pragma once
#include <functional>
#include <string>

namespace eng {

// The caches of files read from the assets folder (templates, data assets, the
// project's settings files) take part in a live reload through three steps, which
// each cache registers next to where it is defined:
//
//   const bool reloads = eng::LiveReload::RegisterCache("templates", {setAside, restore, release});
//
// SETASIDE moves what the cache holds out of the way (nothing is destroyed: the
// running scene still points into it) and leaves the cache empty, so that every load
// from then on reads the disk again. LOADAGAIN (may be empty) loads at once what was
// set aside and still has its file, so that an error in a file the scene does not
// need yet is found now; it throws DataError. Then either RESTORE (the reload failed:
// what is loaded since is dropped and the set-aside content comes back) or RELEASE
// (the new scene runs: the set-aside content goes). Engine::ReloadNow drives them.
class LiveReload {
 public:
  struct Cache {
    std::function<void()> setAside;
    std::function<void()> loadAgain;
    std::function<void()> restore;
    std::function<void()> release;
  };
  // From a static initialiser.
  static bool RegisterCache(std::string name, Cache cache);

  // Every cache, in the order of registration (restore and release in reverse).
  static void SetAsideAll();
  static void LoadAgainAll();
  static void RestoreAll();
  static void ReleaseAll();
  // Between SetAsideAll and RestoreAll or ReleaseAll.
  static bool InProgress();
};

}  // namespace eng
