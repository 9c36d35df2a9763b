#pragma once
#include <array>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/check.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/data_asset.h"
#include "engine/data/data_error.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/data/record.h"
#include "engine/data/record_ref.h"

namespace eng {

class GameObject;
class Scene;

// Where a value is being read: the file and the JSON pointer inside it, for errors,
// and the ids of the file's objects, for references.
class ReadContext {
 public:
  explicit ReadContext(std::string file) : file_(std::move(file)) {}

  const std::string& file() const { return file_; }
  // The JSON pointer of the value being read ("/" for the whole file).
  std::string Place() const;
  [[noreturn]] void Fail(const std::string& expected) const;
  // "expected EXPECTED, found KIND EXCERPT", with a bounded excerpt of FOUND.
  [[noreturn]] void Fail(const std::string& expected, const Json& found) const;

  // INNER went wrong in a file named here (a template, a data asset): a file that
  // cannot be opened is a wrong name at this place; an error inside it is reported
  // at its own place, followed by where it was named from.
  [[noreturn]] void FailNamed(const std::string& what, const DataError& inner) const;

  // Runs READ; any exception of the JSON library escaping it becomes a DataError at
  // the place where it was thrown, so that no value of a file can stop the game.
  template <class F>
  decltype(auto) Guard(F&& read) {
    try {
      return read();
    } catch (const nlohmann::json::exception& e) {
      FailFromLibrary(e);
    }
  }

  // Enters KEY (an object key or an array index) for the places named in errors.
  class Scope {
   public:
    Scope(ReadContext& c, std::string part) : c_(c), unwinding_(std::uncaught_exceptions()) {
      c_.path_.push_back(std::move(part));
    }
    Scope(ReadContext& c, size_t index) : Scope(c, std::to_string(index)) {}
    ~Scope() {
      if (std::uncaught_exceptions() > unwinding_ && c_.thrownAt_.empty()) c_.thrownAt_ = c_.Place();
      c_.path_.pop_back();
    }

   private:
    ReadContext& c_;
    int unwinding_;
  };

  // Object ids of this file, and references waiting for every object to exist.
  void AddId(const std::string& id, GameObject* object);
  GameObject* FindId(const std::string& idPath) const;
  void Defer(std::function<void()> fixup);
  void RunFixups();

 private:
  [[noreturn]] void FailFromLibrary(const std::exception& e);

  std::string file_;
  std::vector<std::string> path_;
  std::string thrownAt_;
  std::unordered_map<std::string, GameObject*> ids_;
  struct Fixup {
    std::vector<std::string> path;
    std::function<void()> run;
  };
  std::vector<Fixup> fixups_;
  friend class Scope;
};

// Maps originals to copies while a hierarchy is cloned, so that references inside
// the copied hierarchy point into the copy.
class CloneMap {
 public:
  void Add(const Object* original, Object* copy) { map_[original->GetHandle().Bits()] = copy; }
  Object* Find(Handle original) const {
    auto it = map_.find(original.Bits());
    return it == map_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<uint64_t, Object*> map_;
};

// How one registered field of a type is read from data, written to the dump and
// copied from an original to its clone.
struct FieldInfo {
  std::string name;
  std::function<void(void* owner, const Json& value, ReadContext& ctx)> read;
  std::function<Json(const void* owner)> write;
  std::function<void(void* dst, const void* src, const CloneMap& map)> copy;
  // Set at run time only: dumped, never read from data nor written back to it.
  bool runtimeOnly = false;
  // Walks the records (engine/data/record.h) the field holds; null when it holds none.
  std::function<void(void* owner, RecordVisitor& visitor)> walk;
};

// A method callable by name from data (buttons, Invoke, event lists, dialogue actions).
struct MethodInfo {
  std::string name;
  // ARG is null for methods without an argument.
  std::function<void(void* owner, const Json* arg)> call;
  bool takesArgument = false;
};

// One registered type: a component, a data asset or a plain record used inside them.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::type_index baseType = typeid(void);
  std::function<std::unique_ptr<Component>()> createComponent;
  std::function<std::unique_ptr<DataAsset>()> createAsset;
  std::function<std::unique_ptr<void, void (*)(void*)>()> createRecord;
  // From the base pointer to the address the fields and methods work on (they differ
  // under multiple inheritance).
  void* (*componentOwner)(Component*) = nullptr;
  void* (*assetOwner)(DataAsset*) = nullptr;
  std::vector<FieldInfo> fields;  // with the base type's fields first, once resolved
  std::vector<MethodInfo> methods;
  // A component's check of what spans its fields, run once its file is read and every
  // reference in it resolved; null when it has none.
  std::function<void(void* owner, ReadContext& ctx)> check;
  uint8_t hooks = 0;
  uint16_t pointerHooks = 0;

  const FieldInfo* FindField(const std::string& n) const;
  const MethodInfo* FindMethod(const std::string& n) const;
  std::string FieldNames() const;
};

// Every registered type, by name and by C++ type. Types register from static
// initialisers (SHEEP_COMPONENT and its kin); lookups return null for unknown types.
class TypeRegistry {
 public:
  // Stops the program when NAME is registered twice.
  static TypeInfo& Add(TypeInfo info);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  static const TypeInfo* Of(const Component& c) { return Find(std::type_index(typeid(c))); }
  template <class T>
  static const TypeInfo* Of() {
    return Find(std::type_index(typeid(T)));
  }
  static std::vector<const TypeInfo*> All();

  // Reads FIELDS (a JSON object, minus SKIP keys) into OWNER of TYPE. Unknown keys are errors.
  static void ReadFields(const TypeInfo& type, void* owner, const Json& fields, ReadContext& ctx,
                         std::initializer_list<const char*> skip = {});
  static Json WriteFields(const TypeInfo& type, const void* owner);
  // The data form of OWNER: as WriteFields, without the runtime-only fields at any depth.
  static Json WriteData(const TypeInfo& type, const void* owner);
  static void CopyFields(const TypeInfo& type, void* dst, const void* src, const CloneMap& map);
};

// ---- field codecs ----

template <class T>
void ReadValue(T& out, const Json& j, ReadContext& ctx) {
  FieldCodec<T>::Read(out, j, ctx);
}
template <class T>
Json WriteValue(const T& v) {
  return FieldCodec<T>::Write(v);
}
template <class T>
void CopyValue(T& dst, const T& src, const CloneMap& map) {
  FieldCodec<T>::Copy(dst, src, map);
}

template <>
struct FieldCodec<bool> : PlainCopy<bool> {
  static void Read(bool& out, const Json& j, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("a bool", j);
    out = j.get<bool>();
  }
  static Json Write(bool v) { return v; }
};

namespace detail {
// Whether J is a whole number from MIN to MAX; the range is checked before any
// conversion, since converting an out-of-range double is undefined.
bool WholeNumberIn(const Json& j, long double min, long double max, long double& value);
// J as a float, when it is a number within a float's range.
bool FiniteFloat(const Json& j, float& value);
}  // namespace detail

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCopy<T> {
  static void Read(T& out, const Json& j, ReadContext& ctx) {
    using Limits = std::numeric_limits<T>;
    long double v = 0;
    if (detail::WholeNumberIn(j, static_cast<long double>(Limits::min()), static_cast<long double>(Limits::max()), v)) {
      out = static_cast<T>(v);
      return;
    }
    if (!j.is_number()) ctx.Fail("an integer", j);
    ctx.Fail("an integer from " + std::to_string(Limits::min()) + " to " + std::to_string(Limits::max()), j);
  }
  static Json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCopy<T> {
  static void Read(T& out, const Json& j, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("a number", j);
    if constexpr (std::is_same_v<T, float>) {
      if (!detail::FiniteFloat(j, out)) ctx.Fail("a number within the range of a float (about ±3.4e38)", j);
    } else {
      out = j.get<T>();
    }
  }
  static Json Write(T v) { return v; }
};

template <>
struct FieldCodec<std::string> : PlainCopy<std::string> {
  static void Read(std::string& out, const Json& j, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("a string", j);
    out = j.get<std::string>();
  }
  static Json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
  static void Read(E& out, const Json& j, ReadContext& ctx) {
    constexpr auto& names = EnumNames<E>::names;
    if (j.is_number_integer()) {
      long double v = 0;
      long double max = names.empty() ? static_cast<long double>(std::numeric_limits<int>::max())
                                      : static_cast<long double>(names.size()) - 1;
      long double min = names.empty() ? static_cast<long double>(std::numeric_limits<int>::min()) : 0;
      if (!detail::WholeNumberIn(j, min, max, v))
        ctx.Fail("a value from " + std::to_string(static_cast<long long>(min)) + " to " +
                     std::to_string(static_cast<long long>(max)),
                 j);
      out = static_cast<E>(static_cast<long long>(v));
      return;
    }
    if (j.is_string()) {
      for (size_t i = 0; i < names.size(); ++i)
        if (j.get<std::string>() == names[i]) {
          out = static_cast<E>(i);
          return;
        }
    }
    std::string expected = "an integer";
    for (size_t i = 0; i < names.size(); ++i) expected += std::string(i == 0 ? " or one of " : ", ") + names[i];
    ctx.Fail(expected, j);
  }
  static Json Write(E v) {
    constexpr auto& names = EnumNames<E>::names;
    auto i = static_cast<long long>(v);
    if (i >= 0 && i < static_cast<long long>(names.size())) return names[static_cast<size_t>(i)];
    return i;
  }
};

template <>
struct FieldCodec<Vec2> : PlainCopy<Vec2> {
  static void Read(Vec2& out, const Json& j, ReadContext& ctx);
  static Json Write(Vec2 v) { return Json::array({v.x, v.y}); }
};
template <>
struct FieldCodec<Vec3> : PlainCopy<Vec3> {
  static void Read(Vec3& out, const Json& j, ReadContext& ctx);
  static Json Write(Vec3 v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct FieldCodec<Color> : PlainCopy<Color> {
  static void Read(Color& out, const Json& j, ReadContext& ctx);
  static Json Write(Color c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct FieldCodec<Json> : PlainCopy<Json> {
  static void Read(Json& out, const Json& j, ReadContext&) { out = j; }
  static Json Write(const Json& v) { return v; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("an array", j);
    out.clear();
    out.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      ReadContext::Scope s(ctx, i);
      ReadValue(out[i], j[i], ctx);
    }
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(WriteValue(e));
    return a;
  }
  static void Copy(std::vector<T>& dst, const std::vector<T>& src, const CloneMap& map) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
  }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
  static void Read(std::array<T, N>& out, const Json& j, ReadContext& ctx) {
    if (!j.is_array() || j.size() != N) ctx.Fail("an array of " + std::to_string(N), j);
    for (size_t i = 0; i < N; ++i) {
      ReadContext::Scope s(ctx, i);
      ReadValue(out[i], j[i], ctx);
    }
  }
  static Json Write(const std::array<T, N>& v) {
    Json a = Json::array();
    for (const T& e : v) a.push_back(WriteValue(e));
    return a;
  }
  static void Copy(std::array<T, N>& dst, const std::array<T, N>& src, const CloneMap& map) {
    for (size_t i = 0; i < N; ++i) CopyValue(dst[i], src[i], map);
  }
};

// A reference to an object of the same file, by its id ("lamp", or "door/Hinge" for
// a child by name). For a component type the object must carry such a component.
namespace detail {
GameObject* ResolveObjectRef(const Json& j, ReadContext& ctx, const std::string& wanted);
Json WriteObjectRef(const GameObject* o);
Json WriteComponentRef(const Component* c);
}  // namespace detail

template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const Json& j, ReadContext& ctx) {
    out = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) ctx.Fail("an object id (a string) or null", j);
    Ref<T>* slot = &out;
    Json value = j;
    ctx.Defer([slot, value, &ctx] {
      if constexpr (std::is_same_v<T, GameObject>) {
        *slot = detail::ResolveObjectRef(value, ctx, "an object");
      } else {
        GameObject* o = detail::ResolveObjectRef(value, ctx, "an object");
        T* c = o->template GetComponent<T>();
        if (!c) ctx.Fail("an object with a " + TypeName() + " component; '" + value.get<std::string>() + "' has none");
        *slot = c;
      }
    });
  }
  static Json Write(const Ref<T>& r) {
    if constexpr (std::is_same_v<T, GameObject>)
      return detail::WriteObjectRef(r.Get());
    else
      return detail::WriteComponentRef(r.Get());
  }
  static void Copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& map) {
    Object* mapped = map.Find(src.GetHandle());
    dst = mapped ? Ref<T>(static_cast<T*>(mapped)) : src;
  }
  static std::string TypeName() {
    const TypeInfo* t = TypeRegistry::Of<T>();
    return t ? t->name : typeid(T).name();
  }
};

// Plain records (registered with SHEEP_RECORD) read field by field.
template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_class_v<T> && std::is_default_constructible_v<T> &&
                                      !std::is_base_of_v<Object, T> && T::kIsRecord>> {
  static const TypeInfo& Info() {
    const TypeInfo* t = TypeRegistry::Of<T>();
    SHEEP_CHECK(t, "record type used in a field but not registered");
    return *t;
  }
  static void Read(T& out, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ctx.Fail("an object with the fields of " + Info().name, j);
    TypeRegistry::ReadFields(Info(), &out, j, ctx);
  }
  static Json Write(const T& v) { return TypeRegistry::WriteFields(Info(), &v); }
  static void Copy(T& dst, const T& src, const CloneMap& map) { TypeRegistry::CopyFields(Info(), &dst, &src, map); }
};

// The references into data assets, declared with their types in engine/data/data_asset.h
// and engine/data/record_ref.h.
template <class T>
void FieldCodec<AssetRef<T>>::Read(AssetRef<T>& out, const Json& j, ReadContext& ctx) {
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
template <class T>
Json FieldCodec<AssetRef<T>>::Write(const AssetRef<T>& r) {
  return r.asset ? Json(r.path) : Json(nullptr);
}

template <class T>
void FieldCodec<RecordRef<T>>::Read(RecordRef<T>& out, const Json& j, ReadContext& ctx) {
  const TypeInfo* type = TypeRegistry::Of<T>();
  if (detail::NamesObjectRecord(j)) {
    out = nullptr;
    RecordRef<T>* slot = &out;
    const std::string typeName = type ? type->name : typeid(T).name();
    ctx.Defer([slot, j, typeName, &ctx] {
      *slot = RecordRef<T>(static_cast<T*>(detail::ResolveObjectRecord(j, ctx, typeid(T), typeName)));
    });
    return;
  }
  DataAsset* owner = nullptr;
  Record* r = detail::ReadRecordRef(j, ctx, typeid(T), type ? type->name : typeid(T).name(), owner);
  out = RecordRef<T>(static_cast<T*>(r), owner);
}
template <class T>
Json FieldCodec<RecordRef<T>>::Write(const RecordRef<T>& r) {
  return detail::WriteRecordRef(r.Get(), r.Owner(), TypeRegistry::Of<T>());
}

// ---- registration ----

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  // A field read from data and dumped under NAME; its type needs a field codec.
  template <class F>
  TypeBuilder& Field(const char* name, F T::*member) {
    info_.fields.push_back(FieldInfo{
        name,
        [member](void* o, const Json& j, ReadContext& ctx) { ReadValue(static_cast<T*>(o)->*member, j, ctx); },
        [member](const void* o) { return WriteValue(static_cast<const T*>(o)->*member); },
        [member](void* d, const void* s, const CloneMap& map) {
          CopyValue(static_cast<T*>(d)->*member, static_cast<const T*>(s)->*member, map);
        },
        false,
        nullptr});
    if constexpr (RecordWalk<F>::kWalks)
      info_.fields.back().walk = [member](void* o, RecordVisitor& v) {
        RecordWalk<F>::Walk(static_cast<T*>(o)->*member, v);
      };
    return *this;
  }

  // A field the game sets at run time: in the dump, refused in data files, and at its
  // default whenever its owner is loaded.
  template <class F>
  TypeBuilder& RuntimeField(const char* name, F T::*member) {
    Field(name, member);
    info_.fields.back().runtimeOnly = true;
    return *this;
  }

  // A field whose value read from data must pass CHECK, a callable that returns what
  // was expected when the value is out of bounds and "" when it is fine.
  template <class F, class Check>
  TypeBuilder& Field(const char* name, F T::*member, Check check) {
    Field(name, member);
    auto& read = info_.fields.back().read;
    read = [member, check, plain = std::move(read)](void* o, const Json& j, ReadContext& ctx) {
      plain(o, j, ctx);
      std::string expected = check(static_cast<const T*>(o)->*member);
      if (!expected.empty()) ctx.Fail(expected, j);
    };
    return *this;
  }

  // A public operation that Invoke, buttons and event lists may call by name.
  template <class C>
  TypeBuilder& Method(const char* name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    info_.methods.push_back({name, [method](void* o, const Json*) { (static_cast<T*>(o)->*method)(); }, false});
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Method(const char* name, void (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::decay_t<A>;
    info_.methods.push_back({name,
                             [method](void* o, const Json* arg) {
                               Arg value{};
                               if (arg) {
                                 ReadContext ctx("(call argument)");
                                 ReadValue(value, *arg, ctx);
                               }
                               (static_cast<T*>(o)->*method)(value);
                             },
                             true});
    return *this;
  }

  // A check of the component as a whole (indices into its own lists, into data assets,
  // into other components of its file), run at the component's place in the file once
  // the file is read and its references resolved. CHECK fails through the context,
  // whose place it may enter with ReadContext::Scope.
  template <class C>
  TypeBuilder& Check(void (C::*check)(ReadContext&)) {
    static_assert(std::is_base_of_v<C, T>);
    info_.check = [check](void* o, ReadContext& ctx) { (static_cast<T*>(o)->*check)(ctx); };
    return *this;
  }

  // Inherit the fields and methods of a registered base type.
  template <class B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T>);
    info_.baseType = std::type_index(typeid(B));
    return *this;
  }

 private:
  TypeInfo& info_;
};

template <class T>
bool RegisterComponentType(const char* name, void (*body)(TypeBuilder<T>&)) {
  static_assert(std::is_base_of_v<Component, T>);
  TypeInfo info;
  info.name = name;
  info.type = std::type_index(typeid(T));
  if constexpr (!std::is_abstract_v<T>) info.createComponent = [] { return std::unique_ptr<Component>(new T()); };
  info.hooks = HooksOf<T>();
  info.pointerHooks = PointerHooksOf<T>();
  info.componentOwner = [](Component* c) -> void* { return static_cast<T*>(c); };
  TypeInfo& added = TypeRegistry::Add(std::move(info));
  TypeBuilder<T> b(added);
  if (body) body(b);
  return true;
}

template <class T>
bool RegisterRecordType(const char* name, void (*body)(TypeBuilder<T>&)) {
  TypeInfo info;
  info.name = name;
  info.type = std::type_index(typeid(T));
  info.createRecord = [] { return std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); }); };
  TypeInfo& added = TypeRegistry::Add(std::move(info));
  TypeBuilder<T> b(added);
  if (body) body(b);
  return true;
}

// Registers a data asset type: SHEEP_DATA_ASSET(MyTable, [](eng::TypeBuilder<MyTable>& t) {...})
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

#define SHEEP_CONCAT_INNER(a, b) a##b
#define SHEEP_CONCAT(a, b) SHEEP_CONCAT_INNER(a, b)

// In a component's source file:
//   SHEEP_COMPONENT(MyThing, [](eng::TypeBuilder<MyThing>& t) { t.Field("speed", &MyThing::speed); })
#define SHEEP_COMPONENT(Type, ...)                                                    \
  static const bool SHEEP_CONCAT(sheepRegistered_, __LINE__) [[maybe_unused]] = \
      ::eng::RegisterComponentType<Type>(#Type, __VA_ARGS__)
#define SHEEP_COMPONENT_NAMED(Type, Name, ...)                                       \
  static const bool SHEEP_CONCAT(sheepRegistered_, __LINE__) [[maybe_unused]] = \
      ::eng::RegisterComponentType<Type>(Name, __VA_ARGS__)
// A plain record used in fields; the type declares `static constexpr bool kIsRecord = true;`.
#define SHEEP_RECORD(Type, ...)                                                       \
  static const bool SHEEP_CONCAT(sheepRegistered_, __LINE__) [[maybe_unused]] = \
      ::eng::RegisterRecordType<Type>(#Type, __VA_ARGS__)
#define SHEEP_DATA_ASSET(Type, ...)                                                   \
  static const bool SHEEP_CONCAT(sheepRegistered_, __LINE__) [[maybe_unused]] = \
      ::eng::RegisterAssetType<Type>(#Type, __VA_ARGS__)
