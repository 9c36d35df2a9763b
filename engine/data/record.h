#pragma once
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/data/type_registry.h"

namespace eng {

// Base of the plain records that RecordRef (engine/data/record_ref.h) can point at:
// the cells of a table, the steps of a story. A record's identity goes with it when
// a list moves its elements (growing, erasing, sorting), so a reference follows the
// record and reads as empty once the record itself is gone. A copy is a new record;
// copy-assigning changes the content and keeps the identity.
class Record {
 public:
  Record() = default;
  Record(const Record&) {}
  Record(Record&& other) noexcept;
  Record& operator=(const Record&) { return *this; }
  Record& operator=(Record&& other) noexcept;
  ~Record() {
    if (!handle_.IsNull()) ReleaseHandle();
  }

  // The record's identity (given on first use).
  Handle RecordHandle() const { return handle_.IsNull() ? NewHandle() : handle_; }
  // The live record behind HANDLE, or null once it is gone.
  static Record* Lookup(Handle handle);

 private:
  Handle NewHandle() const;
  void ReleaseHandle();

  mutable Handle handle_;
};

// Sees every record held in the fields of a walked owner, with its JSON pointer
// inside that owner ("/gameCell/3").
class RecordVisitor {
 public:
  virtual ~RecordVisitor() = default;
  // Return false to end the walk.
  virtual bool Visit(Record& record, const TypeInfo& type) = 0;

  std::string pointer;
  bool stopped = false;
};

// Walks the records held by OWNER of registered TYPE (an asset, a component or a record).
void WalkRecords(const TypeInfo& type, void* owner, RecordVisitor& visitor);

template <class R>
struct RecordWalk<R, std::enable_if_t<std::is_base_of_v<Record, R>>> {
  static constexpr bool kWalks = true;
  static void Walk(R& record, RecordVisitor& v) {
    const TypeInfo* type = TypeRegistry::Of<R>();
    if (!type || v.stopped) return;
    if (!v.Visit(record, *type)) {
      v.stopped = true;
      return;
    }
    WalkRecords(*type, &record, v);
  }
};

template <class E>
struct RecordWalk<std::vector<E>, std::enable_if_t<RecordWalk<E>::kWalks>> {
  static constexpr bool kWalks = true;
  static void Walk(std::vector<E>& list, RecordVisitor& v) {
    const size_t depth = v.pointer.size();
    for (size_t i = 0; i < list.size() && !v.stopped; ++i) {
      v.pointer += "/" + std::to_string(i);
      RecordWalk<E>::Walk(list[i], v);
      v.pointer.resize(depth);
    }
  }
};

}  // namespace eng
