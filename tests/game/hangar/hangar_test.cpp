/*
 * Works the shop scene by tapping its buttons and compares the cards, the stats panel and the
 * store. The store is the state they share: a bought model has "Open" under its own name,
 * keys::Sheep names the chosen one and keys::Coins holds the money. Tests that need a starting
 * state write these keys before opening the scene, except for the purchase cases, which need the
 * card's price first. A purchase also chooses the model, so one tap changes the money, the buttons
 * and the stats together.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>

#include "engine/core/log.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "game/core/stored_keys.h"
#include "game/hangar/buy_new_sheep.h"
#include "game/hangar/select_sheep.h"
#include "game/hangar/show_sheep_menu.h"
#include "hangar/shipped_scene_fixture.h"

using game::BuyNewSheep;
using game::SelectSheep;
namespace keys = game::StoredKeys;

namespace {

// The names serve as store keys and as endings of object names such as CardLight2 or BuyLight2, so
// the spelling has to agree in data and scene.
constexpr const char* kModels[] = {"Light1", "Light2", "Medium", "Heavy1"};

class HangarTest : public ShippedSceneTest {
 protected:
  // A child of the model's card by name, shown or hidden.
  eng::GameObject* CardChild(const std::string& model, const std::string& child) {
    // Goes through the card's direct children instead of using Find, which passes over inactive
    // objects: a hidden button is returned too, and null means there is no such card or child.
    eng::GameObject* card = scene().Find("Card" + model);
    if (!card) return nullptr;
    for (eng::Transform* t : card->transform()->children())
      if (t->gameObject()->name == child) return t->gameObject();
    return nullptr;
  }
  eng::GameObject* Select(const std::string& model) { return CardChild(model, "Select" + model); }
  // The select button's colour and caption, or "" for a hidden one.
  std::string Shown(const std::string& model) {
    eng::GameObject* b = Select(model);
    // activeSelf looks at the button's own switch, which is what owning or not owning a model
    // changes.
    if (!b || !b->activeSelf()) return "";
    const eng::Color c = b->GetComponent<eng::Image>()->color;
    // Relies on the caption being the button's first child.
    const std::string caption = b->transform()->GetChild(0)->gameObject()->GetComponent<eng::Text>()->text;
    // A colour that is neither of the two comes out as "other", so a failed comparison tells it
    // apart from a hidden button.
    const std::string colour = c == SelectSheep::kChosen ? "green" : c == SelectSheep::kNotChosen ? "yellow" : "other";
    return colour + " " + caption;
  }
  std::string Stat(const std::string& label) { return Get<eng::Text>(label)->text; }
  // Read from the card, so the tests go on working when a price changes.
  int Price(const std::string& model) { return Get<BuyNewSheep>("Card" + model)->price; }
};

TEST_F(HangarTest, AFirstLaunchStoresLight1AsTheChosenModelAndOwnsOnlyIt) {
  Open("Shop");
  EXPECT_EQ(store().GetString(keys::Sheep), "Light1");
  EXPECT_EQ(Shown("Light1"), "green ВЫБРАНО");
  for (const char* model : {"Light2", "Medium", "Heavy1"}) {
    EXPECT_EQ(Shown(model), "") << model << " is not owned: no select button";
    EXPECT_TRUE(CardChild(model, std::string("Buy") + model)->activeSelf()) << model;
    // A price of zero would let an empty store buy the model.
    EXPECT_GT(Price(model), 0) << model;
  }
  EXPECT_EQ(Stat("Power"), "50 кВт");
  EXPECT_EQ(Get<eng::Image>("Photo")->sprite.path, "art/submarine/light1_hull.svg");
}

TEST_F(HangarTest, BuyingTakesThePriceOnlyWhenTheStoredCoinsCoverIt) {
  struct Case {
    const char* what;
    int coins;  // relative to the price unless absolute
    bool absolute;
    const char* music;
    bool bought;
    const char* sound;
  };
  // The first two cases sit on either side of the limit, the last two at the far ends: -40 coins
  // must not pass as enough, and INT_MAX less a positive price stays within int.
  const Case cases[] = {
      {"exactly the price", 0, false, nullptr, true, "sound/buy.wav"},
      {"one coin short", -1, false, nullptr, false, "sound/click.wav"},
      {"plenty, sounds off by \"Music\"", 500, false, "no", true, nullptr},
      {"a negative store", -40, true, nullptr, false, "sound/click.wav"},
      {"a huge store", INT_MAX, true, nullptr, true, "sound/buy.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own store file, or Light2 bought in one case would still be owned in the
    // next.
    eng::Settings::Open(dir_.path() / (std::string(c.what) + ".db"));
    Open("Shop");
    const int price = Price("Light2");
    const int coins = c.absolute ? c.coins : price + c.coins;
    // Written after the scene is open, so the purchase has to read the coins from the store at the
    // tap and not keep a number from loading.
    store().SetInt(keys::Coins, coins);
    if (c.music) store().SetString(keys::Music, c.music);
    // Drops what was played while the scene opened, so the counts below belong to the tap alone.
    audio_->ClearPlayed();
    Tap("BuyLight2");
    // The default of -1 tells a missing key from the 0 coins that are left after paying exactly
    // the price.
    EXPECT_EQ(store().GetInt(keys::Coins, -1), c.bought ? coins - price : coins);
    EXPECT_EQ(store().GetString("Light2"), c.bought ? "Open" : "");
    EXPECT_EQ(store().GetString(keys::Sheep), c.bought ? "Light2" : "Light1");
    EXPECT_EQ(Shown("Light2"), c.bought ? "green ВЫБРАНО" : "");
    // One sound at most: a purchase plays the buying sound in place of the click, not on top of
    // it.
    EXPECT_EQ(static_cast<int>(audio_->Played().size()), c.sound ? 1 : 0);
    if (c.sound) {
      EXPECT_EQ(audio_->PlayCount(c.sound), 1);
    }
    if (c.bought) {
      // rfind at position 0 tests the start of the label, which may go on after the number.
      EXPECT_EQ(Get<eng::Text>("Coins/Label")->text.rfind(std::to_string(coins - price), 0), 0u);
    }
  }
}

TEST_F(HangarTest, BuyingMediumChoosesItAndTurnsTheSelectButtons) {
  // Makes Light2 owned without a purchase, which gives the test a card that is neither chosen nor
  // for sale.
  store().SetString("Light2", "Open");
  store().SetInt(keys::Coins, 5000);
  Open("Shop");
  EXPECT_EQ(Shown("Light2"), "yellow ВЫБРАТЬ") << "owned before, not chosen";
  Tap("BuyMedium");
  EXPECT_EQ(store().GetString(keys::Sheep), "Medium");
  EXPECT_EQ(Shown("Medium"), "green ВЫБРАНО");
  EXPECT_EQ(Shown("Light1"), "yellow ВЫБРАТЬ");
  EXPECT_EQ(Shown("Light2"), "yellow ВЫБРАТЬ");
  EXPECT_FALSE(CardChild("Medium", "BuyMedium")->activeSelf());
  // The price goes away together with the buy button, as neither has a use on an owned card.
  EXPECT_FALSE(CardChild("Medium", "PriceMedium")->activeSelf());
  EXPECT_EQ(Stat("Power"), "300 кВт") << "the stats panel shows the bought model";

  Tap("SelectLight1");
  EXPECT_EQ(store().GetString(keys::Sheep), "Light1");
  EXPECT_EQ(Shown("Light1"), "green ВЫБРАНО");
  EXPECT_EQ(Shown("Medium"), "yellow ВЫБРАТЬ");
  EXPECT_EQ(Stat("Power"), "50 кВт");

  // Owned stays owned on the next visit, and the choice with it.
  Open("Menu");
  // The cards are set up again from the store, which shows that the purchase and the choice were
  // both saved.
  Open("Shop");
  EXPECT_EQ(Shown("Medium"), "yellow ВЫБРАТЬ");
  EXPECT_FALSE(CardChild("Medium", "BuyMedium")->activeSelf());
  EXPECT_EQ(Shown("Light1"), "green ВЫБРАНО");
}

TEST_F(HangarTest, AStoredNameOfNoModelShowsLight1ChosenUntilThePlayerChooses) {
  store().SetString("Light2", "Open");
  store().SetString(keys::Sheep, "Submarine9");
  // Has to exist before the scene opens, because the error is logged during loading.
  eng::LogCapture log;
  Open("Shop");
  EXPECT_EQ(Shown("Light1"), "green ВЫБРАНО") << "the model such a store dives in";
  EXPECT_EQ(Shown("Light2"), "yellow ВЫБРАТЬ");
  EXPECT_EQ(Stat("Power"), "50 кВт");
  EXPECT_EQ(store().GetString(keys::Sheep), "Submarine9") << "only the player's choice rewrites it";
  // Logged once, although the cards and the stats panel both have to fall back to Light1.
  EXPECT_EQ(log.Count(eng::LogLevel::Error,
                      store().Path().string() +
                          ": the stored submarine \"Sheep\" = 'Submarine9' is not a model; Light1 stands in"),
            1);

  Tap("SelectLight2");
  EXPECT_EQ(store().GetString(keys::Sheep), "Light2");
  EXPECT_EQ(Shown("Light1"), "yellow ВЫБРАТЬ");
  EXPECT_EQ(Shown("Light2"), "green ВЫБРАНО");
}

TEST_F(HangarTest, TheStatsPanelShowsTheChosenModelAndOnlyHeavy1HasTorpedoes) {
  struct Case {
    // Empty means that the key is never written, which is a different case from a name that fits
    // no model.
    std::optional<std::string> stored;
    const char* power;
    const char* speed;
    const char* efficiency;
    const char* second;
  };
  const Case cases[] = {
      {"Light1", "50 кВт", "16 уз", "90%", ""},        {"Light2", "130 кВт", "27 уз", "80%", ""},
      {"Medium", "300 кВт", "21 уз", "70%", ""},       {"Heavy1", "400 кВт", "32 уз", "60%", "Торпеды"},
      {"Submarine9", "50 кВт", "16 уз", "90%", ""},  // no such model: the first one's figures
      {std::nullopt, "50 кВт", "16 уз", "90%", ""},
  };
  for (const Case& c : cases) {
    const std::string name = c.stored.value_or("none");
    eng::Settings::Open(dir_.path() / (name + ".db"));
    if (c.stored) store().SetString(keys::Sheep, *c.stored);
    Open("Shop");
    EXPECT_EQ(Stat("Power"), c.power) << name;
    EXPECT_EQ(Stat("Speed"), c.speed) << name;
    EXPECT_EQ(Stat("Efficiency"), c.efficiency) << name;
    EXPECT_EQ(Stat("Force"), "Пушка") << name;
    EXPECT_EQ(Stat("Force2"), c.second) << name;
    // A missing key is filled in with Light1, while a name that fits no model stays as it was.
    EXPECT_EQ(store().GetString(keys::Sheep), c.stored.value_or("Light1")) << name;
  }
}

TEST_F(HangarTest, StatsPrintInTheShortestGeneralForm) {
  // All three values are exact in binary, so the expected strings test the format and not
  // rounding.
  EXPECT_EQ(game::ShowSheepMenu::Format(12), "12");
  EXPECT_EQ(game::ShowSheepMenu::Format(2.5f), "2.5");
  EXPECT_EQ(game::ShowSheepMenu::Format(-0.25f), "-0.25");
}

TEST_F(HangarTest, EveryModelHasItsCardPictureAndStats) {
  Open("Shop");
  auto* panel = scene().FindObjectOfType<game::ShowSheepMenu>();
  ASSERT_NE(panel, nullptr);
  // One entry per model in each list; a list that is too short would leave a model without its
  // figure.
  for (const auto* list : {&panel->Power, &panel->Speed, &panel->Effectivity}) EXPECT_EQ(list->size(), 4u);
  ASSERT_EQ(panel->ImageSheep.size(), 4u);
  for (const char* model : kModels) {
    // Asserted first, because Select gives null without a card and the next line dereferences it.
    ASSERT_NE(scene().Find(std::string("Card") + model), nullptr) << model;
    EXPECT_NE(Select(model)->GetComponent<SelectSheep>()->nameOfLocation, "");
  }
}

}  // namespace
