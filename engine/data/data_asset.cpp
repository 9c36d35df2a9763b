/*
 * Serves data assets from one map keyed by path, reading the JSON file the first time a path is
 * asked for. LoadAny hashes the text and then either carries over a set-aside asset with the same
 * hash or looks up the type the file names; both routes end in Read, which creates, fills and
 * checks the object. A second map holds the previous generation while a live reload is under way.
 */
#include "engine/data/data_asset.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/asset_path.h"
#include "engine/data/live_reload.h"

namespace eng {
namespace {

using AssetMap = std::map<std::string, std::unique_ptr<DataAsset>>;

AssetMap& Cache() {
  // Allocated on first use and not deleted, so code run during static initialisation or at exit
  // can reach it in whatever order the sources come.
  static auto* cache = new AssetMap();
  return *cache;
}

// The generation a live reload replaces, kept until the new scene runs.
AssetMap& Aside() {
  static auto* aside = new AssetMap();
  return *aside;
}

size_t HashOf(const std::string& text) { return std::hash<std::string>{}(text); }

}  // namespace

std::unique_ptr<DataAsset> Assets::Read(const std::string& path, const TypeInfo& type, const Json& fields,
                                        ReadContext& ctx) {
  std::unique_ptr<DataAsset> asset = type.createAsset();
  asset->assetPath_ = path;
  ctx.Guard([&] {
    TypeRegistry::ReadFields(type, type.assetOwner(asset.get()), fields, ctx, {"type", "_comment"});
    // Fixups run once the fields are in and before Loaded, so its checks see their results. A
    // throw here skips OnLoaded, and the unique_ptr frees the half-read asset.
    ctx.RunFixups();
    asset->Loaded(ctx);
  });
  asset->OnLoaded();
  return asset;
}

std::unique_ptr<DataAsset> Assets::CarryOver(const std::string& path, const DataAsset& old) {
  const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(old)));
  if (!type || !type->createAsset) return nullptr;
  try {
    ReadContext ctx(path);
    // The old asset goes through JSON and back instead of being copied, so an asset reference is
    // looked up again by its path and lands on the new generation.
    Json fields = TypeRegistry::WriteData(*type, type->assetOwner(const_cast<DataAsset*>(&old)));
    return Read(path, *type, fields, ctx);
  } catch (const DataError& e) {
    Log::Warning(path + ": what the game changed in it is lost, it is read from its file again (" + e.what() + ")");
    // Null sends LoadAny on to parse the file itself, so an error in the file still reaches the
    // caller.
    return nullptr;
  }
}

DataAsset* Assets::LoadAny(const std::string& path) {
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second.get();
  const std::string text = ReadDataText(path);
  const size_t hash = HashOf(text);
  std::unique_ptr<DataAsset> asset;
  // A file that has not changed since a reload set its asset aside: the asset keeps
  // what the game changed in memory, with its references taken from the new generation.
  if (auto old = Aside().find(path); old != Aside().end() && old->second->sourceHash_ == hash)
    asset = CarryOver(path, *old->second);
  if (!asset) {
    Json j = ParseJson(text, path);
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
    asset = Read(path, *type, j, ctx);
  }
  asset->sourceHash_ = hash;
  DataAsset* raw = asset.get();
  // Stored only once everything has succeeded: a load that throws leaves no entry, and the next
  // request reads the file again.
  cache[path] = std::move(asset);
  return raw;
}

void Assets::UnloadAll() {
  Cache().clear();
  Aside().clear();
}

namespace {
const bool registered [[maybe_unused]] = ProcessState::Register("data assets", [] { Assets::UnloadAll(); });

// The moved-from map is cleared explicitly because the standard leaves its contents unspecified.
// In the load-again step a deleted file is skipped, and an asset already loaded through another's
// reference comes straight from the cache.
const bool reloads [[maybe_unused]] = LiveReload::RegisterCache(
    "data assets", {[] { Aside() = std::move(Cache()), Cache().clear(); },
                    [] {
                      std::vector<std::string> paths;
                      for (const auto& [path, asset] : Aside()) paths.push_back(path);
                      std::error_code ec;
                      for (const std::string& path : paths)
                        if (std::filesystem::exists(AssetPath(path), ec)) Assets::LoadAny(path);
                    },
                    [] { Cache() = std::move(Aside()), Aside().clear(); }, [] { Aside().clear(); }});
}  // namespace

}  // namespace eng
