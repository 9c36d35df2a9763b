/*
 * Gives an owner its own action set and ends it with the owner. Handlers go before Destroy, which
 * would otherwise notify them while it cancels actions in progress.
 */
#include "engine/input/input_action_collection.h"

#include "engine/data/data_error.h"

namespace eng {

InputActionCollection::InputActionCollection(const std::string& relative) : asset(InputActionAsset::Load(relative)) {}

InputActionCollection::~InputActionCollection() {
  // The owner is half destroyed by now: let nothing call back into it.
  for (InputAction* action : asset->actions()) {
    action->started.RemoveAll();
    action->performed.RemoveAll();
    action->canceled.RemoveAll();
  }
  asset->Destroy();
}

const InputControlScheme& InputActionCollection::ControlScheme(std::string_view name, int& cachedIndex) const {
  // Only a found index is kept: after a miss the cache is still -1, so the next call searches and
  // throws again.
  if (cachedIndex == -1) cachedIndex = asset->FindControlSchemeIndex(name);
  if (cachedIndex == -1)
    throw DataError(asset->fileName(), "/controlSchemes", "expected a control scheme \"" + std::string(name) + "\"");
  return asset->controlSchemes()[cachedIndex];
}

}  // namespace eng
