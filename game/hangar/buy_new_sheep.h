#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace eng {
class Text;
}

namespace game {

// A model's buy controls in the hangar. A model is owned once the stored string under
// its name is "Open"; then its buy controls are hidden and its select button shown.
// Buying takes the price from the stored "Coins" and chooses the model at once. The
// buy sounds play unless the stored "Music" is "no".
class BuyNewSheep : public eng::Component {
 public:
  eng::Ref<eng::AudioSource> soundObj;
  eng::AudioClipRef success;
  eng::AudioClipRef fail;
  // This model's select button.
  eng::Ref<eng::GameObject> checkedButton;
  // The other models' select buttons.
  std::vector<eng::Ref<eng::GameObject>> notCurrentLocationButtons;
  // This model's buy controls (its price and buy button).
  std::vector<eng::Ref<eng::GameObject>> buttonsToDisable;
  // The label showing the coins.
  eng::Ref<eng::Text> coins;
  int price = 0;
  std::string nameOfLocation;

  // Buys the model when the stored coins cover its price, else only plays the fail sound.
  void ByeButton();

  void Awake() override;

 private:
  void ShowOwned();
  void Play(const eng::AudioClipRef& clip);
};

}  // namespace game
