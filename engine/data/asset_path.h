#pragma once
#include <filesystem>
#include <string>

namespace eng {

// Where assets/ lies: the source tree's by default, overridable (command line, tests).
const std::filesystem::path& AssetRoot();
void SetAssetRoot(const std::filesystem::path& root);
// RELATIVE is a path under assets/, such as "data/input/_Controls.json".
std::filesystem::path AssetPath(const std::string& relative);

}  // namespace eng
