#pragma once
#include "engine/core/engine.h"
#include "engine/data/template_library.h"

namespace eng {

// Copies of templates or live objects in the current scene, with their children and
// field values. The copy's Awake and OnEnable run inside the call; its Start comes
// before its first physics step or frame update. POSITION and ANGLE are world values.
GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float angle = 0, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Vec3 position, float angle, Transform* parent = nullptr);
// A copy at POSITION standing as its template is authored: at the rotation of the
// template's root.
GameObject* InstantiateAsAuthored(const TemplateRef& templ, Vec3 position, Transform* parent = nullptr);
// A copy where the original stands, under the same parent.
GameObject* Instantiate(const GameObject& original);
// Loads the template at PATH and copies it (throws DataError when it cannot be loaded).
GameObject* InstantiatePath(const std::string& path, Vec3 position, float angle = 0, Transform* parent = nullptr);

}  // namespace eng
