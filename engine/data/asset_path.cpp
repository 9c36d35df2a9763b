#include "engine/data/asset_path.h"

namespace eng {
namespace {

// Kept absolute: loaders pass AssetPath results on to caches that resolve relative
// paths against the root themselves, and a relative root would be prefixed twice.
std::filesystem::path Absolute(const std::filesystem::path& root) {
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(root, ec);
  return ec ? root : absolute.lexically_normal();
}

std::filesystem::path& Root() {
  static std::filesystem::path root = Absolute("assets");
  return root;
}

}  // namespace

const std::filesystem::path& AssetRoot() { return Root(); }
void SetAssetRoot(const std::filesystem::path& root) { Root() = Absolute(root); }
std::filesystem::path AssetPath(const std::string& relative) { return Root() / relative; }

}  // namespace eng
