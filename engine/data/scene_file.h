#pragma once
#include <memory>
#include <string>

namespace eng {

class Scene;

// Scenes live in assets/scenes/NAME.json as {"objects": [ ...objects... ]} (see
// object_builder.h). Builds the scene with its objects still asleep; the engine
// wakes them once the old scene is gone. Throws DataError naming the file and place.
std::unique_ptr<Scene> BuildSceneFromFile(const std::string& name);

}  // namespace eng
