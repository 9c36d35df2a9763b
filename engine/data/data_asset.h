#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/core/check.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/data/record.h"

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

namespace detail {
// Throws the DataError of an asset at PATH that is not of the WANTED type.
[[noreturn]] void FailAssetType(const std::string& path, std::type_index wanted);
}  // namespace detail

// The process-wide cache of data assets: each file is read once and shared.
class Assets {
 public:
  // The asset at PATH (relative to assets/), loaded on first use. Throws DataError
  // for a missing or malformed file, an unknown type or one that is not a T.
  template <class T>
  static T* Load(const std::string& path) {
    DataAsset* a = LoadAny(path);
    T* t = dynamic_cast<T*>(a);
    if (!t) detail::FailAssetType(path, typeid(T));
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

// Read as the asset's path under assets/ (loading it) or null; defined in
// engine/data/type_registry.h, which the sources that register fields include.
template <class T>
struct FieldCodec<AssetRef<T>> : PlainCopy<AssetRef<T>> {
  static void Read(AssetRef<T>& out, const Json& j, ReadContext& ctx);
  static Json Write(const AssetRef<T>& r);
};

}  // namespace eng
