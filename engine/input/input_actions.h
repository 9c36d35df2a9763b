#pragma once
// Input actions: named actions grouped in maps, bound to keyboard keys and gamepad
// buttons, that notify handlers when they start, perform and cancel.
//
// A set of actions is defined in a JSON file (assets/data/input/NAME.json):
//
//   {
//     "name": "_Controls",
//     "controlSchemes": [                                   (optional)
//       {"name": "Pad and keys", "bindingGroup": "Pad and keys",
//        "devices": [{"path": "<Keyboard>", "optional": false}, {"path": "<Gamepad>"}]}
//     ],
//     "maps": [
//       {"name": "Main", "actions": [
//         {"name": "Fire1", "id": "5d0c8f6e-...", "type": "Value",  (Value, Button or PassThrough)
//          "expectedControlType": "Button",                  (optional; Button is the only kind)
//          "initialStateCheck": true,                        (optional, false when absent)
//          "bindings": [{"path": "<Gamepad>/buttonWest", "groups": ["Pad and keys"]},
//                       {"path": "<Keyboard>/numpad4"}]}]}
//     ]
//   }
//
// Names are unique within their map (and contain no '/'), ids within the set, and
// every binding group is the group of a declared control scheme. Control paths are
// those of InputControl::Path. Unknown fields are errors.
//
// Processing: device changes wait in InputDevices until InputSystem::Update, which
// hands each change, in order, to every enabled action of every live set (in the
// order the sets were made), and then runs the initial state checks of actions
// enabled since the last update. Button and Value actions start and perform when the
// first bound control goes down and cancel when the last one held comes up;
// PassThrough actions perform on every press and release of a bound control.
// Disabling an action that is in progress cancels it at once. A control already
// held when an action is enabled drives it only if the action has the initial state
// check (started and performed at the next update); otherwise it takes a fresh press.
//
// Handlers may add and remove handlers, enable and disable actions and destroy sets
// while they are notified: a handler removed during a notification is not called
// again, one added is called from the next notification on, and a destroyed set
// notifies nothing more.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/input/input_control.h"
#include "engine/input/input_devices.h"

namespace eng {

class InputAction;
class InputActionMap;
class InputActionAsset;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

const char* ToString(InputActionType type);
const char* ToString(InputActionPhase phase);

// A binding of an action to a control. As a mask (FindBinding, bindingMask) only
// the fields set count: a binding matches when its path and action equal those
// of the mask and it has one of the mask's groups.
struct InputBinding {
  std::string path;
  std::vector<std::string> groups;
  std::string action;  // the name of the action it belongs to

  bool Matches(const InputBinding& mask) const;
  static InputBinding MaskByGroup(std::string group);
};

struct InputDeviceRequirement {
  std::string controlPath;  // "<Keyboard>" or "<Gamepad>"
  bool isOptional = false;
};

struct InputControlScheme {
  std::string name;
  std::string bindingGroup;
  std::vector<InputDeviceRequirement> deviceRequirements;
};

// What a handler is told. Valid only during the call it is passed to.
class CallbackContext {
 public:
  CallbackContext(InputAction& action, InputActionPhase phase, InputControl control, float value)
      : action_(&action), phase_(phase), control_(control), value_(value) {}

  InputAction& action() const { return *action_; }
  InputActionPhase phase() const { return phase_; }
  bool started() const { return phase_ == InputActionPhase::Started; }
  bool performed() const { return phase_ == InputActionPhase::Performed; }
  bool canceled() const { return phase_ == InputActionPhase::Canceled; }
  // The control that caused the notification.
  const InputControl& control() const { return control_; }
  std::string controlPath() const { return control_.Path(); }

  // The control's value: 1 while a button is down, 0 once it is up (so 0 when cancelled).
  template <class T>
  T ReadValue() const {
    static_assert(std::is_arithmetic_v<T>, "button controls give numbers");
    return static_cast<T>(value_);
  }
  bool ReadValueAsButton() const { return value_ >= 0.5f; }

 private:
  InputAction* action_;
  InputActionPhase phase_;
  InputControl control_;
  float value_;
};

// A member function bound to an object, comparable by (object, method) so that the
// handler that was added can be removed again by naming it the same way.
class ActionHandler {
 public:
  using Thunk = void (*)(void* object, const CallbackContext& context);
  ActionHandler(void* object, Thunk thunk) : object_(object), thunk_(thunk) {}
  void operator()(const CallbackContext& context) const { thunk_(object_, context); }
  bool operator==(const ActionHandler&) const = default;

 private:
  void* object_;
  Thunk thunk_;
};

namespace detail {
template <class Method>
struct HandlerClass;
template <class C>
struct HandlerClass<void (C::*)(const CallbackContext&)> {
  using Type = C;
};
template <auto Method>
struct HandlerThunk {
  using C = typename HandlerClass<decltype(Method)>::Type;
  static void Call(void* object, const CallbackContext& context) { (static_cast<C*>(object)->*Method)(context); }
};
}  // namespace detail

// eng::Bind<&Weapon::OnFire>(this): a handler that calls the method on the object
// (virtual methods dispatch as usual). The object must outlive its registration.
template <auto Method>
ActionHandler Bind(typename detail::HandlerClass<decltype(Method)>::Type* object) {
  return ActionHandler(static_cast<void*>(object), &detail::HandlerThunk<Method>::Call);
}

using HandlerToken = std::uint64_t;  // 0 is never a handler's token

// One notification of an action (started, performed or canceled): the handlers
// it calls, in the order they were added.
class ActionNotification {
 public:
  ActionNotification() = default;
  ActionNotification(const ActionNotification&) = delete;
  ActionNotification& operator=(const ActionNotification&) = delete;

  HandlerToken Add(std::function<void(const CallbackContext&)> handler);
  HandlerToken Add(ActionHandler handler);
  // Removes the handler added under TOKEN; false when it is not there (any more).
  bool Remove(HandlerToken token);
  // Removes the most recently added handler equal to HANDLER; false when there is none.
  bool Remove(const ActionHandler& handler);
  void RemoveAll();
  int Count() const;

  ActionNotification& operator+=(ActionHandler handler) {
    Add(handler);
    return *this;
  }
  ActionNotification& operator-=(const ActionHandler& handler) {
    Remove(handler);
    return *this;
  }

 private:
  friend class InputAction;
  struct Entry {
    HandlerToken token = 0;
    std::optional<ActionHandler> method;
    std::function<void(const CallbackContext&)> function;
    bool removed = false;
  };

  void Fire(const CallbackContext& context);
  void Compact();

  // A deque keeps the entry being called in place when a handler adds another;
  // removed entries are erased only once no notification is running.
  std::deque<Entry> entries_;
  int firing_ = 0;
};

// An action of a map. Made by its set; lives as long as the set.
class InputAction {
 public:
  InputAction(const InputAction&) = delete;
  InputAction& operator=(const InputAction&) = delete;

  const std::string& name() const { return name_; }
  const std::string& id() const { return id_; }
  InputActionType type() const { return type_; }
  const std::string& expectedControlType() const { return expectedControlType_; }
  bool wantsInitialStateCheck() const { return initialStateCheck_; }
  const std::vector<InputBinding>& bindings() const { return bindings_; }
  InputActionMap& actionMap() const { return *map_; }

  // Enabling an action of a destroyed set is a programmer mistake.
  void Enable();
  // Cancels the action at once (inside this call) when it is in progress.
  void Disable();
  bool enabled() const { return enabled_; }
  InputActionPhase phase() const { return phase_; }

  ActionNotification started;
  ActionNotification performed;
  ActionNotification canceled;

 private:
  friend class InputActionMap;
  friend class InputActionAsset;
  InputAction(InputActionMap& map, std::string name, std::string id, InputActionType type,
              std::string expectedControlType, bool initialStateCheck, std::vector<InputBinding> bindings,
              std::vector<InputControl> controls);

  void Apply(const InputChange& change);
  void CheckInitialState();
  void Press(InputControl control);
  void Release(InputControl control);
  void Disable(bool notify);
  bool Drives(InputControl control) const;
  bool BindingActive(size_t binding) const;
  void Notify(ActionNotification& notification, InputActionPhase phase, InputControl control, float value);

  InputActionMap* map_;
  std::string name_, id_;
  InputActionType type_;
  std::string expectedControlType_;
  bool initialStateCheck_;
  std::vector<InputBinding> bindings_;
  std::vector<InputControl> controls_;  // one per binding

  bool enabled_ = false;
  bool initialCheckPending_ = false;
  InputActionPhase phase_ = InputActionPhase::Disabled;
  std::vector<InputControl> held_;  // bound controls this action saw go down and not yet up
  // Counts phase changes, so that a notification can tell a handler changed the action under it.
  std::uint64_t epoch_ = 0;
};

// A named group of actions.
class InputActionMap {
 public:
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& name() const { return name_; }
  const std::vector<InputAction*>& actions() const { return actionList_; }
  InputActionAsset& asset() const { return *asset_; }
  // Nothing (or, with THROWIFNOTFOUND, a DataError naming the definition) when absent.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  void Enable();
  void Disable();
  // Whether any of its actions is enabled.
  bool enabled() const;

 private:
  friend class InputActionAsset;
  InputActionMap(InputActionAsset& asset, std::string name) : asset_(&asset), name_(std::move(name)) {}

  InputActionAsset* asset_;
  std::string name_;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputAction*> actionList_;
};

// A set of action maps built from one definition. Always held by shared_ptr: the
// input system keeps a set alive while it notifies its handlers. Each set made
// gets its own state, so two sets from one definition both see every press.
class InputActionAsset : public std::enable_shared_from_this<InputActionAsset> {
 public:
  // Builds a fresh, disabled set from the definition at RELATIVE under assets/.
  // The file is read and checked once per process. Throws DataError.
  static std::shared_ptr<InputActionAsset> Load(const std::string& relative);
  // Builds a set from DEFINITION; FILENAME names it in errors. Throws DataError.
  static std::shared_ptr<InputActionAsset> FromJson(const nlohmann::json& definition, const std::string& fileName);

  ~InputActionAsset();
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  const std::string& name() const { return name_; }
  const std::string& fileName() const { return fileName_; }
  const std::vector<InputActionMap*>& actionMaps() const { return mapList_; }
  // Every action of every map, map by map.
  const std::vector<InputAction*>& actions() const { return actionList_; }
  const std::vector<InputControlScheme>& controlSchemes() const { return controlSchemes_; }

  InputActionMap* FindActionMap(std::string_view name, bool throwIfNotFound = false) const;
  // By "map/action", by action name (the first map that has it), or by id (braces allowed).
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;
  bool Contains(const InputAction* action) const;
  // Every binding of every action, in action order.
  std::vector<InputBinding> bindings() const;
  // The index within ACTION's bindings of the first binding that matches MASK, ACTION
  // set to its action; -1 and nullptr when none matches.
  int FindBinding(const InputBinding& mask, InputAction*& action) const;
  int FindControlSchemeIndex(std::string_view name) const;

  // When set, only bindings matching the mask drive the actions.
  const std::optional<InputBinding>& bindingMask() const { return bindingMask_; }
  void SetBindingMask(std::optional<InputBinding> mask) { bindingMask_ = std::move(mask); }
  // When set, only controls of these kinds of device drive the actions.
  const std::optional<std::vector<InputDeviceKind>>& devices() const { return devices_; }
  void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) { devices_ = std::move(devices); }

  void Enable();
  void Disable();
  bool enabled() const;

  // Disables every action (cancelling those in progress), drops every handler and
  // takes the set out of the input system for good.
  void Destroy();
  bool destroyed() const { return destroyed_; }

 private:
  friend class InputAction;
  friend class InputSystem;
  InputActionAsset(std::string fileName) : fileName_(std::move(fileName)) {}
  void Build(const nlohmann::json& definition);
  void Apply(const InputChange& change);
  void CheckInitialStates();

  std::string fileName_;
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputActionMap*> mapList_;
  std::vector<InputAction*> actionList_;
  std::vector<InputControlScheme> controlSchemes_;
  std::optional<InputBinding> bindingMask_;
  std::optional<std::vector<InputDeviceKind>> devices_;
  bool destroyed_ = false;
};

// Turns device changes into action notifications.
class InputSystem {
 public:
  // Once per frame, at the frame's input step (after Start, before physics), with the
  // window's events already fed to InputDevices::HandleEvent. All notifications of
  // device changes happen inside this call. Not to be called from a handler.
  static void Update();

 private:
  friend class InputActionAsset;
  static void Register(const std::shared_ptr<InputActionAsset>& asset);
};

}  // namespace eng
