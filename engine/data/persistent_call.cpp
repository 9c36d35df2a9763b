/*
 * Reads, writes, copies and runs the method calls that data binds to events. Reading fills the
 * four registered fields at once but defers Check, because the target may be an object built later
 * in the same file. InvokeCalls keeps nothing from that check: it looks up the type, method and
 * component by name on every run, as the scene may have changed since.
 */
#include "engine/data/persistent_call.h"

#include "engine/core/check.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/data/type_registry.h"

namespace eng {

SHEEP_RECORD(PersistentCall, [](TypeBuilder<PersistentCall>& t) {
  t.Field("target", &PersistentCall::target);
  t.Field("component", &PersistentCall::component);
  t.Field("method", &PersistentCall::method);
  t.Field("argument", &PersistentCall::argument);
});

namespace {

constexpr const char* kObjectType = "GameObject";

const TypeInfo& RecordInfo() {
  const TypeInfo* t = TypeRegistry::Of<PersistentCall>();
  SHEEP_CHECK(t, "PersistentCall is registered");
  return *t;
}

// Climbs from TYPE through its base types and ends when the registry has no entry for the next
// one. A null TYPE matches nothing.
bool IsOrDerives(const TypeInfo* type, const TypeInfo* wanted) {
  for (const TypeInfo* t = type; t; t = TypeRegistry::Find(t->baseType))
    if (t == wanted) return true;
  return false;
}

}  // namespace

// Components are tried in the object's own order, so when two match, the earlier one receives the
// call.
Component* FindComponent(const GameObject& o, const TypeInfo* type) {
  for (const auto& c : o.components())
    if (IsOrDerives(TypeRegistry::Of(*c), type)) return c.get();
  return nullptr;
}

namespace {

std::string MethodNames(const TypeInfo& type) {
  std::string s;
  for (const MethodInfo& m : type.methods) s += (s.empty() ? "" : ", ") + m.name;
  return s.empty() ? "none" : s;
}

// Checked once every object of the file exists and the target is resolved.
void Check(const PersistentCall& call, ReadContext& ctx) {
  // The steps below dereference the target, so they rely on Fail leaving by exception.
  if (!call.target.Get()) {
    ReadContext::Scope s(ctx, "target");
    ctx.Fail("the id of the object to call (a string)");
  }
  // Handled ahead of the registry lookup, since the object itself is not one of its components.
  // The argument is not read here; InvokeCalls reads it as a bool when the call runs.
  if (call.component == kObjectType) {
    if (call.method != "SetActive") {
      ReadContext::Scope s(ctx, "method");
      ctx.Fail("a method of GameObject (SetActive); '" + call.method + "' is not one");
    }
    return;
  }
  const TypeInfo* type = TypeRegistry::Find(call.component);
  // A registered type can also be a plain record, such as PersistentCall. Without componentOwner,
  // InvokeCalls could not turn the component into the pointer its method expects.
  if (!type || type->componentOwner == nullptr) {
    ReadContext::Scope s(ctx, "component");
    ctx.Fail("a registered component type or GameObject; '" + call.component + "' is not one");
  }
  if (!FindComponent(*call.target.Get(), type)) {
    ReadContext::Scope s(ctx, "component");
    ctx.Fail("a component of the target; '" + call.target.Get()->name + "' has no " + call.component);
  }
  // The method is sought on the type that data names, even when the component found is of a
  // derived type.
  CheckMethodCall(*type, call.method, call.argument.Get(), ctx);
}

}  // namespace

void CheckMethodCall(const TypeInfo& type, const std::string& name, const Json& argument, ReadContext& ctx) {
  const MethodInfo* method = type.FindMethod(name);
  if (!method) {
    ReadContext::Scope s(ctx, "method");
    ctx.Fail("a method of " + type.name + " (" + MethodNames(type) + "); '" + name + "' is not one");
  }
  // A method that takes an argument passes with none given, because the event's value may fill it
  // in later.
  if (!method->takesArgument && !argument.is_null()) {
    ReadContext::Scope s(ctx, "argument");
    ctx.Fail("no argument: " + type.name + "." + name + " takes none", argument);
  }
}

void FieldCodec<PersistentCall>::Read(PersistentCall& out, const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a call {\"target\", \"component\", \"method\", \"argument\"}", j);
  // Starts from defaults so that nothing of an earlier value survives a key left out of J.
  out = {};
  TypeRegistry::ReadFields(RecordInfo(), &out, j, ctx);
  // The deferred check holds the addresses of OUT and CTX, so both must stay in place until the
  // fixups have run.
  PersistentCall* call = &out;
  ctx.Defer([call, &ctx] { Check(*call, ctx); });
}

Json FieldCodec<PersistentCall>::Write(const PersistentCall& call) { return TypeRegistry::WriteFields(RecordInfo(), &call); }

void FieldCodec<PersistentCall>::Copy(PersistentCall& dst, const PersistentCall& src, const CloneMap& map) {
  TypeRegistry::CopyFields(RecordInfo(), &dst, &src, map);
}

void InvokeCalls(const std::vector<PersistentCall>& calls, const Json* dynamicArg) {
  // A call may change the list it came from.
  std::vector<PersistentCall> pending = calls;
  for (const PersistentCall& call : pending) {
    GameObject* o = call.target.Get();
    if (!o) continue;
    // The call's own argument wins: with false in the data and a toggle reporting true, the method
    // gets false. ARG is null when there is neither.
    const Json* arg = call.argument.IsNull() ? dynamicArg : &call.argument.Get();
    // The try sits inside the loop so that a DataError costs one call and the rest still run.
    try {
      if (call.component == kObjectType) {
        // With no argument and no event value, this false stands and the object is deactivated.
        bool active = false;
        if (arg) {
          ReadContext ctx("(call argument)");
          ReadValue(active, *arg, ctx);
        }
        o->SetActive(active);
        continue;
      }
      // Checked when read; the component may have gone since.
      [&] {
        // The lambda gives SHEEP_CHECK_OR_RETURN something to return from; without it, a missing
        // component would end the whole loop.
        const TypeInfo* type = TypeRegistry::Find(call.component);
        const MethodInfo* method = type ? type->FindMethod(call.method) : nullptr;
        Component* c = type ? FindComponent(*o, type) : nullptr;
        // An unknown type leaves METHOD null too, so TYPE is known to be set from here on.
        if (!method) return;
        SHEEP_CHECK_OR_RETURN(c, "call " + call.component + "." + call.method + " skipped: '" + o->name +
                                     "' has no " + call.component + " any more");
        method->call(type->componentOwner(c), method->takesArgument ? arg : nullptr);
      }();
    } catch (const DataError& e) {
      Log::Error("call " + call.component + "." + call.method + " on '" + o->name + "' skipped: " + e.what());
    }
  }
}

}  // namespace eng
