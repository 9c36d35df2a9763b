#include "engine/data/data_asset.h"

#include <map>
#include <memory>

#include "engine/data/asset_path.h"

namespace eng {
namespace {
std::map<std::string, std::unique_ptr<DataAsset>>& Cache() {
  static auto* cache = new std::map<std::string, std::unique_ptr<DataAsset>>();
  return *cache;
}
}  // namespace

DataAsset* Assets::LoadAny(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  Json j = ReadJsonFile(AssetPath(path));
  ReadContext ctx(path);
  if (!j.is_object() || !j.contains("type") || !j["type"].is_string())
    throw DataError(path, "/type", "expected the asset's type name as a string");
  const TypeInfo* type = TypeRegistry::Find(j["type"].get<std::string>());
  if (!type || !type->createAsset)
    throw DataError(path, "/type", "expected a registered data asset type; '" + j["type"].get<std::string>() + "' is not one");
  std::unique_ptr<DataAsset> asset = type->createAsset();
  asset->assetPath_ = path;
  TypeRegistry::ReadFields(*type, type->assetOwner(asset.get()), j, ctx, {"type", "_comment"});
  ctx.RunFixups();
  asset->OnLoaded();
  DataAsset* raw = asset.get();
  cache[path] = std::move(asset);
  return raw;
}

void Assets::UnloadAll() { Cache().clear(); }

}  // namespace eng
