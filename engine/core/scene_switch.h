#pragma once
#include <string>

#include "engine/core/component.h"

namespace eng {

// Lets buttons and event lists change the scene: "LoadScene" with the scene's name.
class SceneSwitch : public Component {
 public:
  // Loads NAME at the end of the frame; an empty name reloads the current scene.
  void LoadScene(const std::string& name);
};

}  // namespace eng
