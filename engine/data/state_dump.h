#pragma once
#include "engine/data/type_registry.h"

namespace eng {

class Scene;

// The live state as JSON: the scene's objects (name, tag, layer, active flags,
// world position and rotation, parent, components with their registered fields)
// and every stored setting.
Json DumpState(const Scene& scene);
Json DumpObject(const GameObject& object);

}  // namespace eng
