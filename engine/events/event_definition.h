#pragma once
#include <any>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace eng {

// The kinds of value an event parameter holds. The order matches EventValue's alternatives.
enum class EventParamType { Bool, Int, Float, String, GameObject, Object, Vector2, Vector3 };

// One parameter's value. A game object is held weakly and reads as empty once it
// is destroyed. A custom object is any copyable value (std::any); hold handles or
// values in it, never raw pointers that could dangle before a delayed delivery.
using EventValue = std::variant<bool, int, float, std::string, Ref<GameObject>, std::any, Vec2, Vec3>;

// The name used for TYPE in the definitions file: "bool", "int", "float", "string",
// "gameObject", "object", "vector2", "vector3".
const char* ToString(EventParamType type);
EventParamType TypeOf(const EventValue& value);

struct EventParameterDefinition {
  std::string name;
  EventParamType type = EventParamType::Bool;
  EventValue defaultValue;
};

struct EventDefinition {
  std::string name;
  std::vector<EventParameterDefinition> parameters;  // in declaration order

  const EventParameterDefinition* FindParameter(std::string_view parameter) const;
};

// Every declared event by name.
using EventDefinitionTable = std::unordered_map<std::string, EventDefinition>;

// Reads a definitions file:
//   {"events": [{"name": "DoorOpened",
//                "parameters": [{"name": "DoorName", "type": "string", "default": ""}]}]}
// "parameters" may be left out (no parameters), and so may "default": false, 0, "",
// empty or zero vectors. Game-object and custom-object defaults must be null: they
// always start empty. "_comment" keys are allowed anywhere. Throws DataError naming
// FILE, the JSON pointer and what was expected; unknown keys and repeated event or
// parameter names are errors.
EventDefinitionTable ReadEventDefinitions(const nlohmann::json& document, const std::string& file);

}  // namespace eng
