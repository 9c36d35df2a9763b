#pragma once
#include <any>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/event_definition.h"

namespace eng {

// One event to be triggered on the bus: a declared name and its named, typed
// parameters. Made only by EventBus::CreateEvent, with every declared parameter at
// its declared default. Subscribers all receive the same object, so a value one of
// them sets is seen by those after it.
//
// A parameter the event does not declare, or one declared with another type, logs
// an error naming the event and the parameter: a Set leaves the event unchanged, a
// Get yields false, 0, "", an empty object or a zero vector.
class GameEvent {
 public:
  const std::string& name() const { return name_; }
  // Whether the event declares PARAMETER (of any type).
  bool Has(std::string_view parameter) const;

  // Setters return the event so that calls chain.
  GameEvent& SetBool(std::string_view parameter, bool value);
  GameEvent& SetInt(std::string_view parameter, int value);
  GameEvent& SetFloat(std::string_view parameter, float value);
  GameEvent& SetString(std::string_view parameter, std::string value);
  GameEvent& SetGameObject(std::string_view parameter, Ref<GameObject> value);
  GameEvent& SetObject(std::string_view parameter, std::any value);
  GameEvent& SetVector2(std::string_view parameter, Vec2 value);
  GameEvent& SetVector3(std::string_view parameter, Vec3 value);

  bool GetBool(std::string_view parameter) const;
  int GetInt(std::string_view parameter) const;
  float GetFloat(std::string_view parameter) const;
  const std::string& GetString(std::string_view parameter) const;
  // Null when unset or once the object is destroyed.
  GameObject* GetGameObject(std::string_view parameter) const;
  // Read with std::any_cast; empty when unset.
  const std::any& GetObject(std::string_view parameter) const;
  Vec2 GetVector2(std::string_view parameter) const;
  Vec3 GetVector3(std::string_view parameter) const;

 private:
  friend class EventBus;
  struct Parameter {
    std::string name;
    EventValue value;
  };
  explicit GameEvent(const EventDefinition& definition);

  // The value of PARAMETER when it is declared with type WANTED, else null (logged).
  EventValue* Slot(std::string_view parameter, EventParamType wanted, const char* operation);
  const EventValue* Slot(std::string_view parameter, EventParamType wanted, const char* operation) const;

  std::string name_;
  std::vector<Parameter> parameters_;
};

}  // namespace eng
