#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/hud/image.h"
#include "engine/hud/picture.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/text.h"

namespace game {

// The inventory screen: a full-screen panel that stands at finalPos while shown and
// at startPos (off the screen) while hidden, with the description panel of the item
// under the pointer. While it is shown the in-game interface (mode_game) is hidden.
class Functionalities : public eng::Component {
 public:
  eng::Ref<eng::GameObject> inventoryTab;
  eng::Ref<eng::GameObject> mode_game;
  eng::Ref<eng::GameObject> mode_inventory;
  eng::Ref<eng::Text> itemTitle;
  eng::Ref<eng::Text> itemBody;
  eng::Ref<eng::Text> atributte1;
  eng::Ref<eng::Image> image_atributte1;
  eng::Ref<eng::Text> itemRarity;

  // Shows (SHOW) or hides the panel; publishes "OnShowWorkMenuBase" with "Showing" = !SHOW.
  void ShowMyInventory(bool show);
  // Fills the description panel; a label left unset is named in a warning.
  void changeDescription(const std::string& title, const std::string& body, int att1, const std::string& rarity,
                         const eng::Picture& icon1);

  void Start() override;

  static void Fields(eng::TypeBuilder<Functionalities>& t);

 private:
  eng::RectTransform* Panel() const;

  eng::Vec2 finalPos;
  eng::Vec2 startPos;
};

}  // namespace game
