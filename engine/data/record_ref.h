#pragma once
#include <cstddef>
#include <string>
#include <typeindex>

#include "engine/core/check.h"
#include "engine/data/data_asset.h"
#include "engine/data/record.h"

namespace eng {

struct TypeInfo;

namespace detail {
// Where RECORD lies inside OWNER: its JSON pointer, or empty when it is not there.
std::string LocateRecord(DataAsset& owner, const Record& record);
// The record of TYPE at POINTER inside OWNER, or null.
Record* FindRecord(DataAsset& owner, const std::string& pointer, std::type_index type);
Record* ReadRecordRef(const Json& j, ReadContext& ctx, std::type_index type, const std::string& typeName,
                      DataAsset*& owner);
Json WriteRecordRef(const Record* record, DataAsset* owner, const TypeInfo* type);
// Whether J names a record held by an object of the same file ({"object": id, ...}).
bool NamesObjectRecord(const Json& j);
// The record of TYPE that J names inside a component of an object of the file; every
// object must exist (call it from a deferred fixup).
Record* ResolveObjectRecord(const Json& j, ReadContext& ctx, std::type_index type, const std::string& typeName);
}  // namespace detail

// A weak reference to a record held by a data asset (a cell of the cell table, a step
// of the story line): the asset and the record's place in it. It reads as empty once
// the record is gone (erased from its list, or its asset unloaded), and follows the
// record when its list moves it. In data it is {"asset": "data/x.json", "record": "/list/3"};
// the dump writes the record's current place. A record held by a component of the same
// file (a step of a scene's story line) is named by its object's id and its place in
// that component: {"object": "plan", "record": "/stages/0/steps/1"}.
// A reference made without an asset (to a record a component holds) dumps the record's
// fields.
template <class T>
class RecordRef {
 public:
  RecordRef() = default;
  RecordRef(std::nullptr_t) {}  // NOLINT
  explicit RecordRef(T* record, DataAsset* owner = nullptr)
      : record_(record ? record->RecordHandle() : Handle{}), owner_(owner ? owner->RecordHandle() : Handle{}) {}

  // The record, or null once it is gone.
  T* Get() const {
    static_assert(std::is_base_of_v<Record, T>, "a record reference points at an eng::Record");
    return static_cast<T*>(Record::Lookup(record_));
  }
  T* operator->() const {
    T* p = Get();
    SHEEP_CHECK(p, "dereferenced an empty RecordRef: test it first where the record may be gone");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const RecordRef& o) const { return record_ == o.record_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

  // The asset holding the record, while both live.
  DataAsset* Owner() const { return Get() ? static_cast<DataAsset*>(Record::Lookup(owner_)) : nullptr; }

 private:
  Handle record_;
  Handle owner_;
};

// Defined in engine/data/type_registry.h, which the sources that register fields include.
template <class T>
struct FieldCodec<RecordRef<T>> : PlainCopy<RecordRef<T>> {
  static void Read(RecordRef<T>& out, const Json& j, ReadContext& ctx);
  static Json Write(const RecordRef<T>& r);
};

}  // namespace eng
