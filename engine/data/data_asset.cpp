#include "engine/data/data_asset.h"

#include <map>
#include <memory>

#include "engine/core/process_state.h"
#include "engine/data/asset_path.h"
#include "engine/data/type_registry.h"

namespace eng {
namespace {
std::map<std::string, std::unique_ptr<DataAsset>>& Cache() {
  static auto* cache = new std::map<std::string, std::unique_ptr<DataAsset>>();
  return *cache;
}
}  // namespace

void detail::FailAssetType(const std::string& path, std::type_index wanted) {
  const TypeInfo* want = TypeRegistry::Find(wanted);
  throw DataError(path, "/type", "expected a " + (want ? want->name : std::string("different")) + " asset");
}

DataAsset* Assets::LoadAny(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  Json j = ReadDataFile(path);
  ReadContext ctx(path);
  if (!j.is_object()) ctx.Fail("a data asset {\"type\": \"TypeName\", ...fields}", j);
  const TypeInfo* type = nullptr;
  {
    ReadContext::Scope s(ctx, "type");
    if (!j.contains("type")) ctx.Fail("the asset's type name");
    if (!j["type"].is_string()) ctx.Fail("the asset's type name as a string", j["type"]);
    type = TypeRegistry::Find(j["type"].get<std::string>());
    if (!type || !type->createAsset)
      ctx.Fail("a registered data asset type; '" + j["type"].get<std::string>() + "' is not one");
  }
  std::unique_ptr<DataAsset> asset = type->createAsset();
  asset->assetPath_ = path;
  ctx.Guard([&] {
    TypeRegistry::ReadFields(*type, type->assetOwner(asset.get()), j, ctx, {"type", "_comment"});
    ctx.RunFixups();
    asset->Loaded(ctx);
  });
  asset->OnLoaded();
  DataAsset* raw = asset.get();
  cache[path] = std::move(asset);
  return raw;
}

void Assets::UnloadAll() { Cache().clear(); }

namespace {
const bool registered [[maybe_unused]] = ProcessState::Register("data assets", [] { Assets::UnloadAll(); });
}  // namespace

}  // namespace eng
