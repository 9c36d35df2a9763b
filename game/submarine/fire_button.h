#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/hud/image.h"
#include "engine/hud/picture.h"
#include "engine/hud/text.h"

namespace game {

// The loaded ammunition beside the fire button: the icon of the cartridge grid's
// first item and the count of all its items; icon, count and reload indicator hide
// while the grid is empty.
class FireButton : public eng::Component {
 public:
  eng::Ref<eng::GameObject> I_Catridge;
  eng::Ref<eng::GameObject> T_CountCatridge;
  eng::Ref<eng::GameObject> IndRechange;
  eng::Ref<eng::Image> Catridge;
  eng::Ref<eng::Text> CountCatridge;
  // Icons for "Bullet", "Torpedo" and "ETorpedo", in that order.
  std::vector<eng::Picture> CurrentImage;

  void Update() override;

 private:
  void ShowAll(bool shown);
};

}  // namespace game
