#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_actions.h"

namespace eng {

// The base of a class that owns one action set and hands its actions out by name
// (the game's action wrappers). The set is destroyed with the collection at the
// latest, without notifying anyone, so handlers bound to the owner's objects are
// never called once it is going.
class InputActionCollection {
 public:
  // Builds a fresh set from the definition at RELATIVE under assets/. Throws DataError.
  explicit InputActionCollection(const std::string& relative);
  virtual ~InputActionCollection();
  InputActionCollection(const InputActionCollection&) = delete;
  InputActionCollection& operator=(const InputActionCollection&) = delete;

  const std::shared_ptr<InputActionAsset> asset;

  InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
    return asset->FindAction(actionNameOrId, throwIfNotFound);
  }
  bool Contains(const InputAction* action) const { return asset->Contains(action); }
  // Enumerates every action of the set.
  std::vector<InputAction*>::const_iterator begin() const { return asset->actions().begin(); }
  std::vector<InputAction*>::const_iterator end() const { return asset->actions().end(); }
  std::vector<InputBinding> bindings() const { return asset->bindings(); }
  int FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
    return asset->FindBinding(bindingMask, action);
  }
  const std::optional<InputBinding>& bindingMask() const { return asset->bindingMask(); }
  void SetBindingMask(std::optional<InputBinding> mask) { asset->SetBindingMask(std::move(mask)); }
  const std::optional<std::vector<InputDeviceKind>>& devices() const { return asset->devices(); }
  void SetDevices(std::optional<std::vector<InputDeviceKind>> devices) { asset->SetDevices(std::move(devices)); }
  const std::vector<InputControlScheme>& controlSchemes() const { return asset->controlSchemes(); }

  void Enable() { asset->Enable(); }
  void Disable() { asset->Disable(); }
  // Destroys the set: its actions are disabled (those in progress cancel) and drop their handlers.
  void Dispose() { asset->Destroy(); }

 protected:
  // The scheme NAME of the set, its index looked up once into CACHEDINDEX (-1 until then).
  // A set without it is a DataError.
  const InputControlScheme& ControlScheme(std::string_view name, int& cachedIndex) const;
};

}  // namespace eng
