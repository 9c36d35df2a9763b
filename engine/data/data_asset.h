#pragma once
#include <string>

#include "engine/core/check.h"
#include "engine/data/record.h"
#include "engine/data/type_registry.h"

namespace eng {

// A data asset (item definitions, tables, story, dialogue trees): a JSON file
// {"type": "TypeName", ...fields} under assets/, loaded once per process and
// shared by every field that names its path. The game may change it in memory;
// only editing tools write the file back. A live reload (engine/data/live_reload.h)
// reads a changed file anew and carries an unchanged one over with what the game
// changed in it (its data fields; runtime-only ones start afresh). Its identity (a Record) lets record references tell
// whether it is still loaded.
class DataAsset : public Record {
 public:
  virtual ~DataAsset() = default;
  const std::string& assetPath() const { return assetPath_; }
  // Called once when the asset has been read, before anyone is handed it.
  virtual void OnLoaded() {}

  // Called once every field is read, before the asset is handed out: checks that
  // span several fields (links between records, names to resolve) fail through CTX
  // (or a DataError of the asset's file) and the asset is not kept.
  virtual void Loaded(ReadContext& ctx) {}

 private:
  friend class Assets;
  std::string assetPath_;
  size_t sourceHash_ = 0;  // of the file's bytes it was read from
};

class Assets {
 public:
  // The asset at PATH (relative to assets/), loaded on first use. Throws DataError
  // for a missing or malformed file, an unknown type or one that is not a T.
  template <class T>
  static T* Load(const std::string& path) {
    DataAsset* a = LoadAny(path);
    T* t = dynamic_cast<T*>(a);
    if (!t) {
      const TypeInfo* want = TypeRegistry::Of<T>();
      throw DataError(path, "/type", "expected a " + (want ? want->name : std::string("different")) + " asset");
    }
    return t;
  }
  static DataAsset* LoadAny(const std::string& path);
  // Forgets every loaded asset (a new launch, in tests). Pointers handed out die.
  static void UnloadAll();

 private:
  static std::unique_ptr<DataAsset> Read(const std::string& path, const TypeInfo& type, const Json& fields,
                                         ReadContext& ctx);
  // A copy of OLD through its data form (runtime-only fields start afresh), or null.
  static std::unique_ptr<DataAsset> CarryOver(const std::string& path, const DataAsset& old);
};

// A field that names a data asset by its path.
template <class T>
struct AssetRef {
  T* asset = nullptr;
  std::string path;
  // Stops the program when no asset is set, in every build.
  T* operator->() const {
    SHEEP_CHECK(asset, "used an empty AssetRef (\"" + path + "\"): test it first where the field may be null");
    return asset;
  }
  T* Get() const { return asset; }
  explicit operator bool() const { return asset != nullptr; }
};

template <class T>
struct FieldCodec<AssetRef<T>> : PlainCopy<AssetRef<T>> {
  static void Read(AssetRef<T>& out, const Json& j, ReadContext& ctx) {
    if (j.is_null()) {
      out = {};
      return;
    }
    if (!j.is_string()) ctx.Fail("the path of a data asset under assets/ (a string) or null", j);
    out.path = j.get<std::string>();
    try {
      out.asset = Assets::Load<T>(out.path);
    } catch (const DataError& e) {
      ctx.FailNamed("a loadable data asset", e);
    }
  }
  static Json Write(const AssetRef<T>& r) { return r.asset ? Json(r.path) : Json(nullptr); }
};

// Registers a data asset type: SHEEP_DATA_ASSET(TetrisItem, [](eng::TypeBuilder<TetrisItem>& t) {...})
template <class T>
bool RegisterAssetType(const char* name, void (*body)(TypeBuilder<T>&)) {
  static_assert(std::is_base_of_v<DataAsset, T>);
  TypeInfo info;
  info.name = name;
  info.type = std::type_index(typeid(T));
  info.createAsset = [] { return std::unique_ptr<DataAsset>(new T()); };
  info.assetOwner = [](DataAsset* a) -> void* { return static_cast<T*>(a); };
  TypeInfo& added = TypeRegistry::Add(std::move(info));
  TypeBuilder<T> b(added);
  if (body) body(b);
  return true;
}

}  // namespace eng

#define SHEEP_DATA_ASSET(Type, ...)                                                   \
  static const bool SHEEP_CONCAT(sheepRegistered_, __LINE__) [[maybe_unused]] = \
      ::eng::RegisterAssetType<Type>(#Type, __VA_ARGS__)
