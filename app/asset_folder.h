#pragma once
#include <filesystem>
#include <string>

namespace app {

// The assets folder of a run: GIVEN (--assets) when there is one; else the folder
// installed with the executable (SHEEP_INSTALLED_ASSETS, relative to the
// executable's folder: /usr/share/games/sheep for /usr/games/sheep, in whatever
// root the package was unpacked); else the source tree's "assets" beside the
// executable or in a folder above it (a build folder inside the project); else
// "assets" in the working folder.
std::filesystem::path FindAssets(const std::string& given);

// Whether DIR is the folder installed with the executable (the installed game's data,
// whoever may write it), however it was named.
bool IsInstalledAssets(const std::filesystem::path& dir);

// Whether DIR looks like an assets folder: it has a scenes/ folder.
bool HoldsAssets(const std::filesystem::path& dir);

}  // namespace app
