/*
 * Turns a parsed definitions document into the table of events the bus knows. The registered
 * record types first copy the JSON into plain structs, then the Check functions go over each
 * record together with the JSON it came from, which supplies the key presence and offending values
 * for errors. The ReadContext is passed all the way down, and its scopes follow the walk so that a
 * failure is reported at the right element. ToString and TypeOf link the type names, the enum and
 * the alternatives of EventValue.
 */
#include "engine/events/event_definition.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/data/type_registry.h"

namespace eng {
namespace {

// CheckType can only match types listed here, so a new EventParamType must be added to this array
// as well as to the switches below.
constexpr std::array<EventParamType, 8> kTypes = {
    EventParamType::Bool,       EventParamType::Int,    EventParamType::Float,   EventParamType::String,
    EventParamType::GameObject, EventParamType::Object, EventParamType::Vector2, EventParamType::Vector3};

std::string TypeNames() {
  std::string out;
  for (EventParamType t : kTypes) out += std::string(out.empty() ? "" : ", ") + ToString(t);
  return out;
}

// The file as written; ReadEventDefinitions checks it and builds the table.
struct EventParameterRecord {
  static constexpr bool kIsRecord = true;
  std::string name;
  std::string type;
  Json defaultValue = Json(Json::value_t::discarded);  // discarded: left out
};

struct EventDefinitionRecord {
  static constexpr bool kIsRecord = true;
  std::string name;
  std::vector<EventParameterRecord> parameters;
};

struct EventDefinitionsFile {
  static constexpr bool kIsRecord = true;
  std::vector<EventDefinitionRecord> events;
};

// The chain registers parameter, event and file records in that order, going on only while each
// registration returns true.
const bool registered [[maybe_unused]] =
    RegisterRecordType<EventParameterRecord>("event parameter", [](TypeBuilder<EventParameterRecord>& t) {
      t.Field("name", &EventParameterRecord::name);
      t.Field("type", &EventParameterRecord::type);
      t.Field("default", &EventParameterRecord::defaultValue);
    }) &&
    RegisterRecordType<EventDefinitionRecord>("event definition", [](TypeBuilder<EventDefinitionRecord>& t) {
      t.Field("name", &EventDefinitionRecord::name);
      t.Field("parameters", &EventDefinitionRecord::parameters);
    }) &&
    RegisterRecordType<EventDefinitionsFile>("event definitions", [](TypeBuilder<EventDefinitionsFile>& t) {
      t.Field("events", &EventDefinitionsFile::events);
    });

// Takes the raw object as well as the record, because a missing name and an empty one both leave
// the record's string empty. The scope opens after the first test: a missing key is reported at
// the object, an empty value at its "name".
void CheckName(const std::string& name, const Json& object, ReadContext& ctx) {
  if (!object.contains("name")) ctx.Fail("a \"name\" key");
  ReadContext::Scope s(ctx, "name");
  if (name.empty()) ctx.Fail("a non-empty string", object["name"]);
}

// Relies on Fail not returning: nothing follows the last call. Matching is exact, so "Int" is
// refused where "int" is accepted.
EventParamType CheckType(const std::string& type, const Json& object, ReadContext& ctx) {
  if (!object.contains("type")) ctx.Fail("a \"type\" key (" + TypeNames() + ")");
  ReadContext::Scope s(ctx, "type");
  for (EventParamType t : kTypes)
    if (type == ToString(t)) return t;
  ctx.Fail("one of " + TypeNames(), object["type"]);
}

// The C++ type of each returned value selects the variant alternative, and TypeOf later reads the
// parameter's type from it. Float therefore needs 0.0f: a plain 0 would store an int.
EventValue ZeroOf(EventParamType type) {
  switch (type) {
    case EventParamType::Bool: return false;
    case EventParamType::Int: return 0;
    case EventParamType::Float: return 0.0f;
    case EventParamType::String: return std::string();
    case EventParamType::GameObject: return Ref<GameObject>();
    case EventParamType::Object: return std::any();
    case EventParamType::Vector2: return Vec2();
    case EventParamType::Vector3: return Vec3();
  }
  return false;
}

// T must be exactly one of EventValue's alternatives, since the conversion on return picks the one
// the parameter will keep.
template <class T>
EventValue Read(const Json& j, ReadContext& ctx) {
  T value{};
  ReadValue(value, j, ctx);
  return value;
}

EventValue ReadDefault(EventParamType type, const Json& j, ReadContext& ctx) {
  switch (type) {
    case EventParamType::Bool: return Read<bool>(j, ctx);
    case EventParamType::Int: return Read<int>(j, ctx);
    case EventParamType::Float: return Read<float>(j, ctx);
    case EventParamType::String: return Read<std::string>(j, ctx);
    case EventParamType::Vector2: return Read<Vec2>(j, ctx);
    case EventParamType::Vector3: return Read<Vec3>(j, ctx);
    case EventParamType::GameObject:
    case EventParamType::Object:
      // An object reference cannot be written in the file, so anything but null is an error rather
      // than being ignored.
      if (!j.is_null()) ctx.Fail("null: a " + std::string(ToString(type)) + " parameter starts empty", j);
      return ZeroOf(type);
  }
  return ZeroOf(type);
}

EventParameterDefinition CheckParameter(const EventParameterRecord& r, const Json& j, ReadContext& ctx) {
  EventParameterDefinition p;
  CheckName(r.name, j, ctx);
  p.name = r.name;
  p.type = CheckType(r.type, j, ctx);
  // The discarded marker tells a default that was left out from one written as false, 0 or "".
  if (r.defaultValue.is_discarded()) {
    p.defaultValue = ZeroOf(p.type);
  } else {
    ReadContext::Scope s(ctx, "default");
    p.defaultValue = ReadDefault(p.type, r.defaultValue, ctx);
  }
  return p;
}

EventDefinition CheckEvent(const EventDefinitionRecord& r, const Json& j, ReadContext& ctx) {
  EventDefinition e;
  CheckName(r.name, j, ctx);
  e.name = r.name;
  ReadContext::Scope s(ctx, "parameters");
  for (size_t i = 0; i < r.parameters.size(); ++i) {
    ReadContext::Scope item(ctx, i);
    // Record and JSON arrays are walked by the same index. With "parameters" left out the loop
    // body never runs, so the missing key is not looked up.
    EventParameterDefinition p = CheckParameter(r.parameters[i], j["parameters"][i], ctx);
    // Searches only the parameters already accepted, so the error points at the second use of a
    // name.
    if (e.FindParameter(p.name)) {
      ReadContext::Scope name(ctx, "name");
      ctx.Fail("a parameter name not used before in this event; '" + p.name + "' is");
    }
    e.parameters.push_back(std::move(p));
  }
  return e;
}

}  // namespace

const char* ToString(EventParamType type) {
  switch (type) {
    case EventParamType::Bool: return "bool";
    case EventParamType::Int: return "int";
    case EventParamType::Float: return "float";
    case EventParamType::String: return "string";
    case EventParamType::GameObject: return "gameObject";
    case EventParamType::Object: return "object";
    case EventParamType::Vector2: return "vector2";
    case EventParamType::Vector3: return "vector3";
  }
  return "?";
}

// A plain cast of the variant index: a string is alternative 3 and EventParamType::String is 3.
// Reordering either list alone would mislabel values.
EventParamType TypeOf(const EventValue& value) { return static_cast<EventParamType>(value.index()); }

// The pointer goes into the parameters vector and lasts only until that vector changes or the
// definition goes away.
const EventParameterDefinition* EventDefinition::FindParameter(std::string_view parameter) const {
  for (const EventParameterDefinition& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

EventDefinitionTable ReadEventDefinitions(const Json& document, const std::string& file) {
  ReadContext ctx(file);
  return ctx.Guard([&] {
    // Tested before the records are read, because the loop below indexes document["events"]
    // directly.
    if (!document.is_object() || !document.contains("events")) ctx.Fail("an object with an \"events\" array", document);
    EventDefinitionsFile f;
    TypeRegistry::ReadFields(*TypeRegistry::Of<EventDefinitionsFile>(), &f, document, ctx);
    ReadContext::Scope s(ctx, "events");
    EventDefinitionTable table;
    for (size_t i = 0; i < f.events.size(); ++i) {
      ReadContext::Scope item(ctx, i);
      EventDefinition e = CheckEvent(f.events[i], document["events"][i], ctx);
      if (table.count(e.name)) {
        ReadContext::Scope name(ctx, "name");
        ctx.Fail("an event name not declared before; '" + e.name + "' is");
      }
      // The key is copied out before the definition is moved from, so the result does not depend
      // on the order in which emplace builds key and value.
      std::string key = e.name;
      table.emplace(std::move(key), std::move(e));
    }
    return table;
  });
}

}  // namespace eng
