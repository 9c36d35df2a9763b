/*
 * Holds an event's parameters and checks every access to them by name and type. The constructor
 * copies names and defaults out of the definition, and from then on the alternative stored in each
 * value is the record of its declared type. Typed setters and getters go through Slot, which finds
 * the value or logs why it cannot; a setter then does nothing and a getter returns its fallback.
 */
#include "engine/events/game_event.h"

#include <utility>

#include "engine/core/log.h"

namespace eng {

// Everything is copied, so the event keeps working if the definitions table is replaced while it
// is still around.
GameEvent::GameEvent(const EventDefinition& definition) : name_(definition.name) {
  parameters_.reserve(definition.parameters.size());
  for (const EventParameterDefinition& p : definition.parameters) parameters_.push_back({p.name, p.defaultValue});
}

// Logs nothing, unlike a getter, so it can be used to probe for a parameter.
bool GameEvent::Has(std::string_view parameter) const {
  for (const Parameter& p : parameters_)
    if (p.name == parameter) return true;
  return false;
}

// There is no conversion between types: asking for Float on a parameter declared as int logs an
// error and yields null. A non-null result holds the WANTED alternative, so the std::get calls
// below cannot throw.
const EventValue* GameEvent::Slot(std::string_view parameter, EventParamType wanted, const char* operation) const {
  for (const Parameter& p : parameters_) {
    if (p.name != parameter) continue;
    EventParamType declared = TypeOf(p.value);
    if (declared == wanted) return &p.value;
    Log::Error("event '" + name_ + "': cannot " + operation + " parameter '" + std::string(parameter) + "' as " +
               ToString(wanted) + ": it is declared as " + ToString(declared));
    return nullptr;
  }
  Log::Error("event '" + name_ + "': cannot " + operation + " parameter '" + std::string(parameter) +
             "': the event declares no such parameter");
  return nullptr;
}

// as_const selects the const overload; without it this function would call itself forever. The
// cast only takes off the const added here.
EventValue* GameEvent::Slot(std::string_view parameter, EventParamType wanted, const char* operation) {
  return const_cast<EventValue*>(std::as_const(*this).Slot(parameter, wanted, operation));
}

namespace {

// Fallbacks are static or copied, so that a failed Get never hands out a dangling reference.
template <class T>
T Read(const EventValue* slot, T fallback) {
  return slot ? std::get<T>(*slot) : fallback;
}
// Returns a reference to the fallback itself, which must outlive the caller's use of it; hence the
// two constants below.
template <class T>
const T& ReadRef(const EventValue* slot, const T& fallback) {
  return slot ? std::get<T>(*slot) : fallback;
}

const std::string kNoString;
const std::any kNoObject;

}  // namespace

// Here and in the other setters the assigned value has exactly the declared type, so the variant
// keeps its alternative and later type checks still hold.
GameEvent& GameEvent::SetBool(std::string_view parameter, bool value) {
  if (EventValue* s = Slot(parameter, EventParamType::Bool, "set")) *s = value;
  return *this;
}
GameEvent& GameEvent::SetInt(std::string_view parameter, int value) {
  if (EventValue* s = Slot(parameter, EventParamType::Int, "set")) *s = value;
  return *this;
}
GameEvent& GameEvent::SetFloat(std::string_view parameter, float value) {
  if (EventValue* s = Slot(parameter, EventParamType::Float, "set")) *s = value;
  return *this;
}
GameEvent& GameEvent::SetString(std::string_view parameter, std::string value) {
  if (EventValue* s = Slot(parameter, EventParamType::String, "set")) *s = std::move(value);
  return *this;
}
GameEvent& GameEvent::SetGameObject(std::string_view parameter, Ref<GameObject> value) {
  if (EventValue* s = Slot(parameter, EventParamType::GameObject, "set")) *s = value;
  return *this;
}
// The any is stored as the Object alternative whatever it contains; an any holding an int does not
// turn the parameter into an Int.
GameEvent& GameEvent::SetObject(std::string_view parameter, std::any value) {
  if (EventValue* s = Slot(parameter, EventParamType::Object, "set")) *s = std::move(value);
  return *this;
}
GameEvent& GameEvent::SetVector2(std::string_view parameter, Vec2 value) {
  if (EventValue* s = Slot(parameter, EventParamType::Vector2, "set")) *s = value;
  return *this;
}
GameEvent& GameEvent::SetVector3(std::string_view parameter, Vec3 value) {
  if (EventValue* s = Slot(parameter, EventParamType::Vector3, "set")) *s = value;
  return *this;
}

bool GameEvent::GetBool(std::string_view parameter) const {
  return Read(Slot(parameter, EventParamType::Bool, "get"), false);
}
int GameEvent::GetInt(std::string_view parameter) const { return Read(Slot(parameter, EventParamType::Int, "get"), 0); }
float GameEvent::GetFloat(std::string_view parameter) const {
  return Read(Slot(parameter, EventParamType::Float, "get"), 0.0f);
}
// The reference points into the event: setting the parameter again changes the string behind it,
// and it ends with the event.
const std::string& GameEvent::GetString(std::string_view parameter) const {
  return ReadRef(Slot(parameter, EventParamType::String, "get"), kNoString);
}
GameObject* GameEvent::GetGameObject(std::string_view parameter) const {
  const EventValue* s = Slot(parameter, EventParamType::GameObject, "get");
  return s ? std::get<Ref<GameObject>>(*s).Get() : nullptr;
}
const std::any& GameEvent::GetObject(std::string_view parameter) const {
  return ReadRef(Slot(parameter, EventParamType::Object, "get"), kNoObject);
}
Vec2 GameEvent::GetVector2(std::string_view parameter) const {
  return Read(Slot(parameter, EventParamType::Vector2, "get"), Vec2());
}
Vec3 GameEvent::GetVector3(std::string_view parameter) const {
  return Read(Slot(parameter, EventParamType::Vector3, "get"), Vec3());
}

}  // namespace eng
