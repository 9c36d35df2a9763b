#include "engine/events/event_definition.h"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "engine/data/type_registry.h"

namespace eng {
namespace {

constexpr std::array<EventParamType, 8> kTypes = {
    EventParamType::Bool,       EventParamType::Int,    EventParamType::Float,   EventParamType::String,
    EventParamType::GameObject, EventParamType::Object, EventParamType::Vector2, EventParamType::Vector3};

std::string TypeNames() {
  std::string out;
  for (EventParamType t : kTypes) out += std::string(out.empty() ? "" : ", ") + ToString(t);
  return out;
}

void CheckKeys(const Json& object, std::initializer_list<const char*> allowed, ReadContext& ctx) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& key = it.key();
    if (key == "_comment") continue;
    if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; })) {
      std::string names;
      for (const char* a : allowed) names += std::string(names.empty() ? "" : ", ") + a;
      ReadContext::Scope s(ctx, key);
      ctx.Fail("one of the keys " + names + "; '" + key + "' is not one");
    }
  }
}

std::string ReadName(const Json& object, ReadContext& ctx) {
  if (!object.contains("name")) ctx.Fail("a \"name\" key");
  ReadContext::Scope s(ctx, "name");
  const Json& j = object["name"];
  if (!j.is_string() || j.get<std::string>().empty()) ctx.Fail("a non-empty string", j);
  return j.get<std::string>();
}

EventParamType ReadType(const Json& object, ReadContext& ctx) {
  if (!object.contains("type")) ctx.Fail("a \"type\" key (" + TypeNames() + ")");
  ReadContext::Scope s(ctx, "type");
  const Json& j = object["type"];
  if (j.is_string())
    for (EventParamType t : kTypes)
      if (j.get<std::string>() == ToString(t)) return t;
  ctx.Fail("one of " + TypeNames(), j);
}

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
      if (!j.is_null()) ctx.Fail("null: a " + std::string(ToString(type)) + " parameter starts empty", j);
      return ZeroOf(type);
  }
  return ZeroOf(type);
}

EventParameterDefinition ReadParameter(const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("a parameter definition (an object with name, type and default)", j);
  CheckKeys(j, {"name", "type", "default"}, ctx);
  EventParameterDefinition p;
  p.name = ReadName(j, ctx);
  p.type = ReadType(j, ctx);
  if (j.contains("default")) {
    ReadContext::Scope s(ctx, "default");
    p.defaultValue = ReadDefault(p.type, j["default"], ctx);
  } else {
    p.defaultValue = ZeroOf(p.type);
  }
  return p;
}

EventDefinition ReadEvent(const Json& j, ReadContext& ctx) {
  if (!j.is_object()) ctx.Fail("an event definition (an object with name and parameters)", j);
  CheckKeys(j, {"name", "parameters"}, ctx);
  EventDefinition e;
  e.name = ReadName(j, ctx);
  if (!j.contains("parameters")) return e;
  ReadContext::Scope s(ctx, "parameters");
  const Json& params = j["parameters"];
  if (!params.is_array()) ctx.Fail("an array of parameter definitions", params);
  for (size_t i = 0; i < params.size(); ++i) {
    ReadContext::Scope item(ctx, i);
    EventParameterDefinition p = ReadParameter(params[i], ctx);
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

EventParamType TypeOf(const EventValue& value) { return static_cast<EventParamType>(value.index()); }

const EventParameterDefinition* EventDefinition::FindParameter(std::string_view parameter) const {
  for (const EventParameterDefinition& p : parameters)
    if (p.name == parameter) return &p;
  return nullptr;
}

EventDefinitionTable ReadEventDefinitions(const Json& document, const std::string& file) {
  ReadContext ctx(file);
  if (!document.is_object()) ctx.Fail("an object with an \"events\" array", document);
  CheckKeys(document, {"events"}, ctx);
  if (!document.contains("events")) ctx.Fail("an \"events\" array");
  ReadContext::Scope s(ctx, "events");
  const Json& events = document["events"];
  if (!events.is_array()) ctx.Fail("an array of event definitions", events);
  EventDefinitionTable table;
  for (size_t i = 0; i < events.size(); ++i) {
    ReadContext::Scope item(ctx, i);
    EventDefinition e = ReadEvent(events[i], ctx);
    if (table.count(e.name)) {
      ReadContext::Scope name(ctx, "name");
      ctx.Fail("an event name not declared before; '" + e.name + "' is");
    }
    std::string key = e.name;
    table.emplace(std::move(key), std::move(e));
  }
  return table;
}

}  // namespace eng
