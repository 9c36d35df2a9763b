#pragma once
#include <string>

#include "engine/data/type_registry.h"

namespace eng {

class Scene;
class Transform;

// The deepest a built hierarchy may be: a root and this many levels of children,
// counting those brought in by templates. Deeper data is refused as an error.
constexpr int kMaxHierarchyDepth = 100;

// Builds objects from their JSON description into a scene whose build is open.
// An object is
//   {"id": "lamp", "name": "Lamp", "tag": "Untagged", "layer": 0, "active": true,
//    "position": [x, y] | [x, y, z], "rotation": degrees, "scale": [sx, sy] | s,
//    "components": [{"type": "TypeName", "enabled": true, "field": value, ...}],
//    "children": [ ...objects... ]}
// or an instance of a template with overrides:
//   {"template": "templates/lamp.json", "id": ..., "name": ..., "position": ...,
//    "components": [{"type": "Blinker", "period": 3}], "children": [...]}
// where a listed component of a type the template has changes those fields only,
// and any other type is added. Positions, rotations and scales are local to the parent.
GameObject* BuildObject(const Json& desc, ReadContext& ctx, Scene& scene, Transform* parent);

// A copy of ORIGINAL and its children in SCENE (whose build must be open), with field
// references inside the hierarchy pointing into the copy.
GameObject* CloneHierarchy(const GameObject& original, Scene& scene, Transform* parent);

}  // namespace eng
