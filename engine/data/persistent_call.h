#pragma once
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/data/field_codec_fwd.h"
#include "engine/data/json_value.h"

namespace eng {

class Component;
class GameObject;
struct TypeInfo;

// A call that data binds to an event (a button's click, a toggle's change):
// METHOD, registered with TypeBuilder::Method, of the COMPONENT (a registered
// component type name) on the TARGET object of the same file. The component name
// "GameObject" reaches the object itself, whose one method is SetActive (bool).
// ARGUMENT, when not null, is passed to a method that takes one; otherwise such a
// method gets the event's own value (the toggle's state).
//
// In data: {"target": "door", "component": "AudioSource", "method": "Play"}
// or {"target": "panel", "component": "GameObject", "method": "SetActive", "argument": false}.
// A missing target, an unknown component type, a target without that component, an
// unknown method or an argument for a method that takes none is a DataError naming
// the file and the place, found when the file is loaded.
struct PersistentCall {
  static constexpr bool kIsRecord = true;
  Ref<GameObject> target;
  std::string component;
  std::string method;
  JsonValue argument;
};

// Runs CALLS in order. DYNAMICARG is the event's value for methods that take an
// argument and have none of their own (null: they get their type's default).
// Calls whose target object or component is gone are skipped; an argument that the
// method cannot read is logged as an error and that call is skipped.
void InvokeCalls(const std::vector<PersistentCall>& calls, const Json* dynamicArg = nullptr);

// The first component of O whose type is TYPE or derives from it; null when none.
Component* FindComponent(const GameObject& o, const TypeInfo* type);
// Fails through CTX, at "method" or "argument" below its place, unless TYPE registers
// a method NAME that takes ARGUMENT (null: none given).
void CheckMethodCall(const TypeInfo& type, const std::string& name, const Json& argument, ReadContext& ctx);

template <>
struct FieldCodec<PersistentCall> {
  static void Read(PersistentCall& out, const Json& j, ReadContext& ctx);
  static Json Write(const PersistentCall& call);
  static void Copy(PersistentCall& dst, const PersistentCall& src, const CloneMap& map);
};

}  // namespace eng
