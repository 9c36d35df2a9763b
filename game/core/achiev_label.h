#pragma once
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include <string>

namespace eng {
class Text;
}

namespace game {

// On an achievement's picture: while a finger or the mouse holds an earned picture
// (its image enabled), the shared caption line tells what earned it. The picture's
// object name picks the caption.
class AchievLabel : public eng::Component {
 public:
  eng::Ref<eng::Text> Caption;

  // The caption of the picture named NAME, or null for a name of no achievement.
  static const char* CaptionOf(const std::string& name);

  void OnPointerDown(const eng::PointerEventData& e) override;
  void OnPointerUp(const eng::PointerEventData& e) override;
};

}  // namespace game
