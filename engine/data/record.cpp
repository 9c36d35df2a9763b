/*
 * Gives records an identity that survives moves, and translates between a record and its JSON
 * pointer. Identity lives in a shared slot table: a handle names a slot and a generation, moving a
 * record repoints its slot, and destroying it retires the generation. Places are found by walking
 * registered fields while a visitor carries the pointer of the current spot. Reading a reference
 * walks to the record at a given pointer; writing one walks to find the pointer of a given record.
 */
#include "engine/data/record.h"

#include "engine/core/game_object.h"
#include "engine/data/record_ref.h"
#include "engine/data/type_registry.h"

namespace eng {
namespace {

// The generation tells successive users of a slot apart: once slot 3 is released at generation 1
// it moves to 2, so an old handle {3, 1} no longer matches, even after reuse.
struct Slot {
  Record* record = nullptr;
  uint32_t generation = 1;
};

struct Slots {
  std::vector<Slot> slots = std::vector<Slot>(1);  // index 0 is the null handle
  std::vector<uint32_t> free;
};

// Not destroyed at exit, so records that die during static destruction can still release their
// slots.
Slots& Table() {
  static auto* t = new Slots();
  return *t;
}

void Release(Handle h) {
  if (h.IsNull()) return;
  Slot& s = Table().slots[h.index];
  s.record = nullptr;
  ++s.generation;
  Table().free.push_back(h.index);
}

// Leaves the generation alone, so handles already given out follow the record to its new address.
void Rebind(Handle h, Record* to) {
  if (!h.IsNull()) Table().slots[h.index].record = to;
}

}  // namespace

Record::Record(Record&& other) noexcept : handle_(other.handle_) {
  // Without this, the moved-from record's destructor would release the slot that now belongs to
  // this one.
  other.handle_ = {};
  Rebind(handle_, this);
}

Record& Record::operator=(Record&& other) noexcept {
  // A self-move must stop here, or the next line would release the record's own slot.
  if (this == &other) return *this;
  // The overwritten record's identity ends. Erasing A from [A, B, C] moves B onto A, which retires
  // A's handle, then C onto B's old place, whose handle is already null; references to B and C
  // still hold.
  Release(handle_);
  handle_ = other.handle_;
  other.handle_ = {};
  Rebind(handle_, this);
  return *this;
}

void Record::ReleaseHandle() { Release(handle_); }

Handle Record::NewHandle() const {
  Slots& t = Table();
  uint32_t index;
  if (!t.free.empty()) {
    index = t.free.back();
    t.free.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
  }
  // The table stores a mutable pointer because Lookup returns one, while handles are given out on
  // first use even through a const record.
  t.slots[index].record = const_cast<Record*>(this);
  // The generation comes from the slot, since a reused one has moved past 1.
  handle_ = {index, t.slots[index].generation};
  return handle_;
}

Record* Record::Lookup(Handle h) {
  if (h.IsNull()) return nullptr;
  const Slots& t = Table();
  if (h.index >= t.slots.size()) return nullptr;
  const Slot& s = t.slots[h.index];
  return s.generation == h.generation ? s.record : nullptr;
}

void WalkRecords(const TypeInfo& type, void* owner, RecordVisitor& v) {
  // Each field appends its name and is cut back to this length, so siblings start from the same
  // prefix: "/stages" is removed before "/steps" is added.
  const size_t depth = v.pointer.size();
  for (const FieldInfo& f : type.fields) {
    if (!f.walk || v.stopped) continue;
    v.pointer += "/" + f.name;
    f.walk(owner, v);
    v.pointer.resize(depth);
  }
}

namespace detail {

// The visitor sees a record before the records nested in it. RECORD is the base it is shown; OWNER
// is the pointer that the fields' walkers take.
void WalkRecord(Record& record, void* owner, std::type_index type, RecordVisitor& v) {
  const TypeInfo* info = TypeRegistry::Find(type);
  if (!info || v.stopped) return;
  if (!v.Visit(record, *info)) {
    v.stopped = true;
    return;
  }
  WalkRecords(*info, owner, v);
}

namespace {

void WalkAsset(DataAsset& asset, RecordVisitor& v) {
  const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(asset)));
  // An asset whose type is unregistered or has no assetOwner is not walked, so searches in it find
  // nothing.
  if (type && type->assetOwner) WalkRecords(*type, type->assetOwner(&asset), v);
}

}  // namespace

std::string LocateRecord(DataAsset& owner, const Record& record) {
  struct Finder : RecordVisitor {
    const Record* wanted;
    std::string found;
    bool Visit(Record& r, const TypeInfo&) override {
      // Compared by address, so a copy with equal content is not taken for the record.
      if (&r != wanted) return true;
      found = pointer;
      return false;
    }
  } finder;
  finder.wanted = &record;
  WalkAsset(owner, finder);
  return finder.found;
}

namespace {

// Holds a reference to the wanted pointer, so that string must outlive the finder.
struct PlaceFinder : RecordVisitor {
  PlaceFinder(const std::string& w, std::type_index t) : wanted(w), type(t) {}
  const std::string& wanted;
  std::type_index type;
  Record* found = nullptr;
  bool Visit(Record& r, const TypeInfo& t) override {
    if (pointer != wanted) return true;
    // The type must match exactly. The walk ends at this place either way, and a record of another
    // type leaves FOUND null.
    if (t.type == type) found = &r;
    return false;
  }
};

}  // namespace

Record* FindRecord(DataAsset& owner, const std::string& wanted, std::type_index type) {
  PlaceFinder finder(wanted, type);
  WalkAsset(owner, finder);
  return finder.found;
}

bool NamesObjectRecord(const Json& j) { return j.is_object() && j.contains("object"); }

Record* ResolveObjectRecord(const Json& j, ReadContext& ctx, std::type_index type, const std::string& typeName) {
  const std::string form = "a reference to a " + typeName + " {\"object\": id, \"record\": JSON pointer}";
  // J must already have passed NamesObjectRecord, because indexing a const object needs the key to
  // exist. The size test refuses extra keys.
  if (!j["object"].is_string() || !j.contains("record") || !j["record"].is_string() || j.size() != 2)
    ctx.Fail(form, j);
  const std::string id = j["object"].get<std::string>();
  const std::string pointer = j["record"].get<std::string>();
  GameObject* object = ctx.FindId(id);
  if (!object) {
    ReadContext::Scope s(ctx, "object");
    ctx.Fail("an object id of this file; no object has the id '" + id + "'");
  }
  // The pointer does not say which component it is in, so they are tried in order and the first
  // with a record of TYPE at that place wins.
  for (const auto& component : object->components()) {
    const TypeInfo* t = TypeRegistry::Of(*component);
    if (!t) continue;
    PlaceFinder finder(pointer, type);
    WalkRecords(*t, component.get(), finder);
    if (finder.found) return finder.found;
  }
  ReadContext::Scope s(ctx, "record");
  ctx.Fail("the place of a " + typeName + " in a component of '" + id + "'; there is none at '" + pointer + "'");
}

Record* ReadRecordRef(const Json& j, ReadContext& ctx, std::type_index type, const std::string& typeName,
                      DataAsset*& owner) {
  owner = nullptr;
  if (j.is_null()) return nullptr;
  const std::string form = "a reference to a " + typeName + " {\"asset\": path, \"record\": JSON pointer} or null";
  if (!j.is_object() || !j.contains("asset") || !j["asset"].is_string() || !j.contains("record") ||
      !j["record"].is_string() || j.size() != 2)
    ctx.Fail(form, j);
  const std::string path = j["asset"].get<std::string>();
  const std::string pointer = j["record"].get<std::string>();
  try {
    owner = Assets::LoadAny(path);
  } catch (const DataError& e) {
    // Reports the failure again at this reference, so the message shows both the place that names
    // the asset and what went wrong in it.
    ReadContext::Scope s(ctx, "asset");
    ctx.Fail("a loadable data asset: " + std::string(e.what()));
  }
  Record* r = FindRecord(*owner, pointer, type);
  if (!r) {
    ReadContext::Scope s(ctx, "record");
    ctx.Fail("the place of a " + typeName + " in " + path + "; there is none at '" + pointer + "'");
  }
  return r;
}

Json WriteRecordRef(const Record* record, DataAsset* owner, const TypeInfo* type) {
  if (!record) return nullptr;
  if (owner) {
    // The place is searched for at each write, so a record read from "/list/3" is written as
    // "/list/2" once an earlier element has been erased.
    std::string pointer = LocateRecord(*owner, *record);
    if (!pointer.empty()) return Json{{"asset", owner->assetPath()}, {"record", pointer}};
  }
  // Records a component holds have no asset to name: show what the record holds.
  return Json{{"asset", nullptr},
              {"record", type ? TypeRegistry::WriteFields(*type, record) : Json(nullptr)}};
}

}  // namespace detail
}  // namespace eng
