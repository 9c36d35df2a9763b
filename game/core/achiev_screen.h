#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Image;
}

namespace game {

// The achievements screen: each picture's image shows (and so answers a press with
// its caption) only when the achievement its object name stands for is stored as
// earned. The picture "Crashed" stands for the key "Crash"; the others share their key's name.
class AchievScreen : public eng::Component {
 public:
  std::vector<eng::Ref<eng::Image>> Pictures;

  // The stored achievement key of the picture named NAME.
  static std::string KeyOf(const std::string& name);

  void Awake() override;
};

}  // namespace game
