#pragma once
#include <filesystem>
#include <string>

namespace eng {

// Where assets/ lies: "assets" in the working folder until the executable (which
// finds the folder it ships with, or takes --assets) or a test sets it. The root is
// kept absolute: a relative one is taken against the working folder when it is set.
const std::filesystem::path& AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);
// RELATIVE is a path under assets/, such as "data/input/_Controls.json".
std::filesystem::path AssetPath(const std::string& relative);

}  // namespace eng
