#include "engine/data/asset_path.h"

namespace eng {
namespace {
std::filesystem::path& Root() {
  static std::filesystem::path root = "assets";
  return root;
}
}  // namespace

const std::filesystem::path& AssetRoot() { return Root(); }
void SetAssetRoot(const std::filesystem::path& root) { Root() = root; }
std::filesystem::path AssetPath(const std::string& relative) { return Root() / relative; }

}  // namespace eng
