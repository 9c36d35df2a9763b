/*
 * Holds the process-wide table of registered types and uses their field lists to read, write and
 * copy objects. Types are added first, and the first lookup merges inherited fields and methods
 * into them. While data is read, ReadContext tracks the JSON path, so a failure deep inside nested
 * codecs still names its place. References to objects are queued as fixups and run once the
 * objects exist.
 */
#include "engine/data/type_registry.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace eng {
namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<TypeInfo>> byName;
  // Points into the entries byName owns; each TypeInfo has its own allocation, so these pointers
  // survive later registrations.
  std::unordered_map<std::type_index, TypeInfo*> byType;
  bool resolved = false;
};

// Created on first use because Add is called from static initialisers, which may run before this
// file's own.
Registry& Reg() {
  static auto* r = new Registry();
  return *r;
}

// Bases may register after their derived types (static initialisers run in any
// order across files): copy inherited fields and methods on first use.
void Resolve() {
  Registry& r = Reg();
  if (r.resolved) return;
  r.resolved = true;
  std::map<TypeInfo*, bool> done;
  std::function<void(TypeInfo*)> resolve = [&](TypeInfo* t) {
    if (done[t]) return;
    // Marked before the recursion, so a base shared by several types is merged once per pass.
    done[t] = true;
    if (t->baseType == std::type_index(typeid(void))) return;
    auto it = r.byType.find(t->baseType);
    SHEEP_CHECK(it != r.byType.end(), "a registered type names a base that is not registered");
    TypeInfo* base = it->second;
    // The base comes first, so that its list already holds the fields of its own bases when it is
    // copied.
    resolve(base);
    // A derived field replaces the base's field of the same name in its position; new ones follow.
    // With base fields a, b and derived fields b, c the result is a, the derived b, c.
    std::vector<FieldInfo> fields = base->fields;
    for (FieldInfo& f : t->fields) {
      auto same = std::find_if(fields.begin(), fields.end(), [&](const FieldInfo& b) { return b.name == f.name; });
      if (same != fields.end())
        *same = f;
      else
        fields.push_back(f);
    }
    t->fields = std::move(fields);
    // A method the type declares itself wins over the base's method of the same name.
    for (const MethodInfo& m : base->methods)
      if (!t->FindMethod(m.name)) t->methods.push_back(m);
  };
  for (auto& [name, t] : r.byName) resolve(t.get());
}

}  // namespace

// Joins the parts as a JSON pointer, escaping '~' and '/' inside a key so they cannot be taken for
// separators: the parts "a/b" and "0" give "/a~1b/0".
std::string ReadContext::Place() const {
  std::string p;
  for (const std::string& part : path_) {
    p += '/';
    for (char c : part) {
      if (c == '~')
        p += "~0";
      else if (c == '/')
        p += "~1";
      else
        p += c;
    }
  }
  return p.empty() ? "/" : p;
}

void ReadContext::Fail(const std::string& expected) const { throw DataError(file_, Place(), "expected " + expected); }

void ReadContext::Fail(const std::string& expected, const Json& found) const {
  std::string kind = JsonKind(found);
  std::string shown = found.is_null() ? std::string() : " " + JsonExcerpt(found);
  throw DataError(file_, Place(), "expected " + expected + ", found " + kind + shown);
}

void ReadContext::FailNamed(const std::string& what, const DataError& inner) const {
  if (inner.place().empty()) Fail(what + ": " + inner.what());
  throw DataError(inner.file(), inner.place(), inner.expected() + "; named at " + file_ + " " + Place());
}

void ReadContext::FailFromLibrary(const std::exception& e) {
  // By the time Guard catches the exception, the scopes inside it have popped their parts from
  // path_. The innermost one saved its place in thrownAt_ first; without such a scope, the current
  // place is right. It is cleared so that a later failure does not report it again.
  std::string place = thrownAt_.empty() ? Place() : thrownAt_;
  thrownAt_.clear();
  throw DataError(file_, place, std::string("expected a value this game can read (") + e.what() + ")");
}

void ReadContext::AddId(const std::string& id, GameObject* object) {
  if (ids_.count(id)) Fail("a unique object id; '" + id + "' is used twice");
  ids_[id] = object;
}

GameObject* ReadContext::FindId(const std::string& idPath) const {
  auto slash = idPath.find('/');
  // Only the first slash splits: "door/Hinge" looks up the id "door" and then its child "Hinge",
  // while "lamp" has no slash and is looked up whole.
  auto it = ids_.find(idPath.substr(0, slash));
  if (it == ids_.end()) return nullptr;
  if (slash == std::string::npos) return it->second;
  Transform* t = it->second->transform()->Find(idPath.substr(slash + 1));
  return t ? t->gameObject() : nullptr;
}

// The path is saved with the fixup, because the scopes that led here are gone when it runs and its
// errors must still name the reference.
void ReadContext::Defer(std::function<void()> fixup) { fixups_.push_back({path_, std::move(fixup)}); }

void ReadContext::RunFixups() {
  std::vector<Fixup> pending;
  // Emptying the member first lets a fixup defer another without changing the vector being walked;
  // the new one waits for the next RunFixups.
  pending.swap(fixups_);
  std::vector<std::string> saved = path_;
  for (Fixup& f : pending) {
    path_ = f.path;
    f.run();
  }
  // Skipped when a fixup throws, which leaves path_ at that fixup's place for FailFromLibrary to
  // report.
  path_ = saved;
}

const FieldInfo* TypeInfo::FindField(const std::string& n) const {
  for (const FieldInfo& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& n) const {
  for (const MethodInfo& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

std::string TypeInfo::FieldNames() const {
  std::string s;
  for (const FieldInfo& f : fields) s += (s.empty() ? "" : ", ") + f.name;
  return s.empty() ? "none" : s;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  Registry& r = Reg();
  SHEEP_CHECK(!r.byName.count(info.name), "two types registered under one name");
  // The new type may have a base or be one, so the next lookup merges again. Types merged before
  // are not doubled, because their inherited fields are matched by name. The caller adds fields
  // through the returned reference, so that must happen before a lookup.
  r.resolved = false;
  auto owned = std::make_unique<TypeInfo>(std::move(info));
  TypeInfo* t = owned.get();
  r.byType[t->type] = t;
  r.byName[t->name] = std::move(owned);
  return *t;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  Resolve();
  auto it = Reg().byName.find(name);
  return it == Reg().byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  Resolve();
  auto it = Reg().byType.find(type);
  return it == Reg().byType.end() ? nullptr : it->second;
}

// The order is by name, since byName is a sorted map.
std::vector<const TypeInfo*> TypeRegistry::All() {
  Resolve();
  std::vector<const TypeInfo*> out;
  for (auto& [name, t] : Reg().byName) out.push_back(t.get());
  return out;
}

// Only keys present in FIELDS are read; a field left out keeps the value OWNER already has.
// "_comment" is accepted in any object and ignored.
void TypeRegistry::ReadFields(const TypeInfo& type, void* owner, const Json& fields, ReadContext& ctx,
                              std::initializer_list<const char*> skip) {
  if (!fields.is_object()) ctx.Fail("an object with the fields of " + type.name, fields);
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    if (key == "_comment" || std::any_of(skip.begin(), skip.end(), [&](const char* s) { return key == s; })) continue;
    // Entered before the key is looked up, so the error for an unknown key points at the key
    // itself.
    ReadContext::Scope scope(ctx, key);
    const FieldInfo* f = type.FindField(key);
    if (!f) ctx.Fail("a field of " + type.name + " (" + type.FieldNames() + "); '" + key + "' is not one");
    if (f->runtimeOnly) ctx.Fail("a field read from data; '" + key + "' of " + type.name + " is set at run time only");
    f->read(owner, it.value(), ctx);
  }
}

namespace {
// Nested records write through their codecs, which call WriteFields again.
int writingData = 0;
}  // namespace

Json TypeRegistry::WriteFields(const TypeInfo& type, const void* owner) {
  Json out = Json::object();
  for (const FieldInfo& f : type.fields)
    if (!f.runtimeOnly || writingData == 0) out[f.name] = f.write(owner);
  return out;
}

Json TypeRegistry::WriteData(const TypeInfo& type, const void* owner) {
  // A depth count, not a flag, so that a nested WriteData does not end the outer one. Leave lowers
  // it after the result is built, and also when a field's write throws.
  ++writingData;
  struct Leave {
    ~Leave() { --writingData; }
  } leave;
  return WriteFields(type, owner);
}

void TypeRegistry::CopyFields(const TypeInfo& type, void* dst, const void* src, const CloneMap& map) {
  // Runtime-only fields are copied as well. The map lets references within a cloned hierarchy
  // point at the copies.
  for (const FieldInfo& f : type.fields) f.copy(dst, src, map);
}

namespace detail {

bool WholeNumberIn(const Json& j, long double min, long double max, long double& value) {
  // Unsigned is tested first because the library also counts unsigned values as integers, and
  // reading 18446744073709551615 as int64_t would not keep its value.
  if (j.is_number_unsigned())
    value = static_cast<long double>(j.get<uint64_t>());
  else if (j.is_number_integer())
    value = static_cast<long double>(j.get<int64_t>());
  else if (j.is_number_float())
    value = static_cast<long double>(j.get<double>());
  else
    return false;
  // A float counts when it has no fraction: 3.0 passes, 3.5 fails because trunc gives 3. VALUE may
  // have been written even when the result is false.
  return std::isfinite(value) && value == std::trunc(value) && value >= min && value <= max;
}

bool FiniteFloat(const Json& j, float& value) {
  if (!j.is_number()) return false;
  double d = j.get<double>();
  // Compared as a double, before the cast: 1e39 is refused here, since converting it to float
  // would be undefined.
  if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) return false;
  value = static_cast<float>(d);
  return true;
}

}  // namespace detail

namespace {

// Reads the numbers of J (an array) into OUT; false when one is not a float.
bool Floats(const Json& j, float* out) {
  // OUT must have room for every element of J, so callers test the size before calling. A failure
  // can leave OUT partly filled, which is why they read into a local array.
  for (size_t i = 0; i < j.size(); ++i)
    if (!detail::FiniteFloat(j[i], out[i])) return false;
  return true;
}

}  // namespace

void FieldCodec<Vec2>::Read(Vec2& out, const Json& j, ReadContext& ctx) {
  float v[2];
  if (j.is_array() && j.size() == 2 && Floats(j, v)) {
    out = {v[0], v[1]};
    return;
  }
  // Exactly two keys, so an extra one is an error. contains must come before j["x"], which on a
  // const object requires the key to exist.
  if (j.is_object() && j.size() == 2 && j.contains("x") && j.contains("y") && detail::FiniteFloat(j["x"], v[0]) &&
      detail::FiniteFloat(j["y"], v[1])) {
    out = {v[0], v[1]};
    return;
  }
  ctx.Fail("a 2D vector [x, y] of numbers", j);
}

void FieldCodec<Vec3>::Read(Vec3& out, const Json& j, ReadContext& ctx) {
  // The zeros supply z when only two numbers are given: [1, 2] becomes (1, 2, 0).
  float v[3] = {0, 0, 0};
  if (j.is_array() && (j.size() == 2 || j.size() == 3) && Floats(j, v)) {
    out = {v[0], v[1], v[2]};
    return;
  }
  ctx.Fail("a vector [x, y] or [x, y, z] of numbers", j);
}

void FieldCodec<Color>::Read(Color& out, const Json& j, ReadContext& ctx) {
  // Alpha starts at 1, so a colour of three numbers is opaque.
  float v[4] = {0, 0, 0, 1};
  if (j.is_array() && (j.size() == 3 || j.size() == 4) && Floats(j, v)) {
    out = {v[0], v[1], v[2], v[3]};
    return;
  }
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    // Checking every digit here means stoi below cannot fail or stop early.
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#' &&
        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos) {
      // "#ff8000" gives 255/255 = 1, 128/255 = about 0.5 and 0, with alpha 1; the nine-character
      // form takes alpha from its last two digits.
      auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
      out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
      return;
    }
  }
  ctx.Fail("a colour [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb\"", j);
}

namespace detail {

// J must already be known to be a string, and the call belongs in a fixup, when the ids of the
// whole file have been added.
GameObject* ResolveObjectRef(const Json& j, ReadContext& ctx, const std::string& wanted) {
  std::string id = j.get<std::string>();
  GameObject* o = ctx.FindId(id);
  if (!o) ctx.Fail(wanted + " id of this file; no object has the id '" + id + "'");
  return o;
}

Json WriteObjectRef(const GameObject* o) { return o ? Json(o->name) : Json(nullptr); }

Json WriteComponentRef(const Component* c) {
  if (!c) return nullptr;
  // Looks up the component's dynamic type, so a reference declared to a base class shows the
  // derived type's name.
  const TypeInfo* t = TypeRegistry::Of(*c);
  return Json{{"object", c->gameObject()->name}, {"type", t ? t->name : "?"}};
}

}  // namespace detail

}  // namespace eng
