/*
 * Follows an achievement from the death that earns it to the caption a player reads. Opening the
 * death scene writes "open" under the key of the current cause, and the achievements scene enables
 * the pictures whose keys hold that value. Pressing an enabled picture shows its caption until the
 * finger lifts. The store and ManagerGame::PlayerDie are shared state, so both must be set before
 * the scene that reads them is opened.
 */
#include <gtest/gtest.h>

#include "core/menu_fixture.h"
#include "engine/hud/image.h"
#include "engine/hud/text.h"
#include "game/core/achiev_label.h"
#include "game/core/die_scene_manager.h"
#include "game/core/stored_keys.h"

using game::ManagerGame;
using Cause = game::ManagerGame::TypeOfDie;

namespace {

// Every key is checked after each death, so one written by mistake for another cause is noticed.
const char* const kKeys[] = {"Crash", "Fly", "WC", "NoFuel", "SpanchBob", "EatFish", "BetLife", "Kraken", "Boom", "PeepingTom"};

class AchievementsTest : public MenuTest {};

TEST_F(AchievementsTest, EachDeathEarnsItsOwnKeyAndNoOther) {
  const std::pair<Cause, const char*> cases[] = {
      {Cause::Сrash, "Crash"},     {Cause::JumpedPier, "WC"},       {Cause::Skyrocket, "Fly"},
      {Cause::NoFuel, "NoFuel"},   {Cause::SpanchBob, "SpanchBob"}, {Cause::EatFish, "EatFish"},
      {Cause::BetLife, "BetLife"}, {Cause::Kraken, "Kraken"},       {Cause::Boom, "Boom"},
      {Cause::PeepingTom, "PeepingTom"}};
  for (auto [cause, key] : cases) {
    // A database of its own for each cause, since keys earned in earlier rounds would otherwise
    // still read "open".
    eng::Settings::Open(dir_.path() / (std::string(key) + ".db"));
    // The cause must be in place before the death scene opens, because the scene takes its
    // farewell and its key from it.
    ManagerGame::PlayerDie = cause;
    Open("Die_Scene");
    EXPECT_EQ(Get<eng::Text>("Farewell")->text, game::DieSceneManager::FarewellOf(static_cast<int>(cause)));
    // A key that was not written reads as an empty string.
    for (const char* k : kKeys) EXPECT_EQ(store().GetString(k), k == std::string(key) ? "open" : "") << key << " " << k;
  }
}

TEST_F(AchievementsTest, OnlyEarnedBadgesShowAndTellTheirCaption) {
  store().SetString("Crash", "open");
  store().SetString("WC", "open");
  // The comparison respects case, so this value leaves the picture off.
  store().SetString("Fly", "Open");  // not the earned value
  Open("Achievements");
  // Object names of the pictures. They match the stored keys except for the first, which is
  // "Crashed" where the key is "Crash".
  const char* const pictures[] = {"Crashed", "Fly", "WC", "NoFuel", "SpanchBob", "EatFish", "BetLife", "Kraken", "Boom", "PeepingTom"};
  for (const char* p : pictures)
    EXPECT_EQ(Get<eng::Image>(p)->enabled(), p == std::string("Crashed") || p == std::string("WC")) << p;

  eng::Text* caption = Get<eng::Text>("Caption");
  auto at = [&](const char* picture) { return Get<eng::RectTransform>(picture)->ScreenCenter(); };
  eng::EventSystem::Get().PointerDown(0, at("Crashed"));
  Frames(1);
  EXPECT_EQ(caption->text, "Слишком часто попадал в аварию...");
  eng::EventSystem::Get().PointerUp(0, at("Crashed"));
  Frames(1);
  EXPECT_EQ(caption->text, "");

  // A marker text tells an untouched caption from a cleared one; an empty caption would look the
  // same in both cases.
  caption->text = "as it was";
  eng::EventSystem::Get().PointerDown(0, at("Fly"));
  Frames(1);
  EXPECT_EQ(caption->text, "as it was") << "a grey badge tells nothing";
  eng::EventSystem::Get().PointerUp(0, at("Fly"));
  Frames(1);
}

TEST_F(AchievementsTest, ThePressOfAPictureByItsNameAndImage) {
  // A null caption means the press must change nothing. The last two rows show that names match
  // exactly: "Crash" is the key and not the picture's name, and "wc" differs in case.
  const std::pair<const char*, const char*> captions[] = {
      {"Crashed", "Слишком часто попадал в аварию..."}, {"WC", "Досрочно завершил экспедицию..."},
      {"Fly", "Хотел улететь..."},                      {"NoFuel", "Забыл заправиться..."},
      {"SpanchBob", "Вам очень рады дома..."},          {"EatFish", "Вами позавтракали..."},
      {"BetLife", "Слишком устали..."},                 {"Kraken", "Был съеден Кракеном..."},
      {"Boom", "Сам себя подорвал..."},                 {"PeepingTom", "Много любопытничал..."},
      {"Crash", nullptr},                               {"wc", nullptr}};
  eng::Text* caption = scene().CreateObject("Caption")->AddComponent<eng::Text>();
  for (auto [name, text] : captions) {
    eng::GameObject* o = scene().CreateObject(name);
    auto* image = o->AddComponent<eng::Image>();
    auto* label = o->AddComponent<game::AchievLabel>();
    label->Caption = caption;
    caption->text = "before";
    // Calls the handler directly, so the label needs neither a place on the screen nor a pointer
    // hit.
    label->OnPointerDown({});
    EXPECT_EQ(caption->text, text ? text : "before") << name;
    // The same name with its image off must stay silent, since a disabled image stands for a badge
    // not yet earned.
    image->SetEnabled(false);
    caption->text = "before";
    label->OnPointerDown({});
    EXPECT_EQ(caption->text, "before") << name << " with its image off";
    // Lifting the finger clears the caption even when the press before it showed nothing.
    label->OnPointerUp({});
    EXPECT_EQ(caption->text, "");
  }
}

}  // namespace
