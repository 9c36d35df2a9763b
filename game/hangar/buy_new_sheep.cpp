/*
 * Sells one item in the hangar for coins and shows it as owned. ByeButton checks the price, stores
 * the purchase and only then updates the running total and the buttons; Awake restores the owned
 * look from the store. nameOfLocation is both the key that marks ownership and the value stored as
 * the current choice.
 */
#include "game/hangar/buy_new_sheep.h"

#include "engine/core/game_object.h"
#include "engine/data/type_registry.h"
#include "engine/hud/text.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"
#include "game/hangar/select_sheep.h"

namespace game {

void BuyNewSheep::Awake() {
  if (eng::Settings::Get().GetString(nameOfLocation) == StoredKeys::Owned) ShowOwned();
}

void BuyNewSheep::ShowOwned() {
  for (const auto& o : buttonsToDisable)
    if (eng::GameObject* g = o.Get()) g->SetActive(false);
  if (eng::GameObject* g = checkedButton.Get()) g->SetActive(true);
}

void BuyNewSheep::Play(const eng::AudioClipRef& clip) {
  // Just the value "no" mutes the sounds.
  if (eng::Settings::Get().GetString(StoredKeys::Music) == "no") return;
  if (eng::AudioSource* source = soundObj.Get(); source && clip) source->PlayOneShot(clip);
}

void BuyNewSheep::ByeButton() {
  eng::Settings& store = eng::Settings::Get();
  const int have = store.GetInt(StoredKeys::Coins, 0);
  // A price below zero is broken data and must not hand out coins.
  if (price < 0 || have < price) {
    Play(fail);
    return;
  }
  // The check above keeps this from going negative: 500 coins at a price of 300 leave 200, and
  // exactly 300 leave 0.
  const int left = have - price;
  // One transaction: a buy the store cannot keep is no buy, and costs nothing.
  if (!store.SetAll({{StoredKeys::Sheep, nameOfLocation}, {nameOfLocation, StoredKeys::Owned}, {StoredKeys::Coins, left}})) {
    Play(fail);
    return;
  }
  Play(success);
  // Memory and label follow the store, so a refused purchase leaves them as they were.
  ManagerGame::PlayerCoints = left;
  if (eng::Text* label = coins.Get()) label->SetText(std::to_string(left));
  ShowOwned();
  // The other buttons lose their mark before this one gets it, which leaves the new purchase shown
  // as chosen.
  SelectSheep::PaintNotChosen(notCurrentLocationButtons);
  SelectSheep::Paint(checkedButton.Get(), true);
}

SHEEP_COMPONENT(BuyNewSheep, [](eng::TypeBuilder<BuyNewSheep>& t) {
  t.Field("soundObj", &BuyNewSheep::soundObj);
  t.Field("success", &BuyNewSheep::success);
  t.Field("fail", &BuyNewSheep::fail);
  t.Field("checkedButton", &BuyNewSheep::checkedButton);
  t.Field("notCurrentLocationButtons", &BuyNewSheep::notCurrentLocationButtons);
  t.Field("buttonsToDisable", &BuyNewSheep::buttonsToDisable);
  t.Field("coins", &BuyNewSheep::coins);
  t.Field("price", &BuyNewSheep::price);
  t.Field("nameOfLocation", &BuyNewSheep::nameOfLocation);
  t.Method("ByeButton", &BuyNewSheep::ByeButton);
});

}  // namespace game
