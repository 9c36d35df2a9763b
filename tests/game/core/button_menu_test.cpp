/*
 * Drives the menu component through real screens and checks which scene each button or the back
 * key leads to, how the sound toggle and the store follow each other, and what becomes of the time
 * flow. A test opens a scene with the menu fixture, taps or presses keys, then reads the scene
 * name, the store and the statics ManagerGame::SoundGame and eng::Time::timeScale. Those statics
 * outlive a scene, so the tests that loop over cases set them again for each case.
 */
#include "game/core/button_menu.h"

#include <gtest/gtest.h>

#include "core/menu_fixture.h"
#include "engine/hud/text.h"
#include "engine/hud/toggle.h"
#include "game/core/stored_keys.h"

using game::ButtonMenu;
using game::ManagerGame;

namespace {

class ButtonMenuTest : public MenuTest {
 protected:
  // The pause panel of the dive, found whether shown or not.
  eng::GameObject* PausePanel() {
    // A missing component gives a null panel, which Paused() takes as not paused.
    ButtonMenu* pause = Get<ButtonMenu>("Pause");
    return pause ? pause->PauseMenu.Get() : nullptr;
  }
  // Both signs are needed: a stopped time flow without the panel, or the panel over a running
  // dive, does not count as paused.
  bool Paused() { return eng::Time::timeScale == 0 && PausePanel() && PausePanel()->activeSelf(); }
};

TEST_F(ButtonMenuTest, TheSoundToggleFollowsTheStoredSwitchWhenTheMenuOpens) {
  struct Case {
    std::optional<int> stored;
    // Runs opposite to soundGame in each row: the toggle is on when the sound is off.
    bool toggleOn;
    bool soundGame;
    int storedAfter;
  };
  const Case cases[] = {
      {std::nullopt, false, true, 1},  // first launch: sounds on, and the default written down
      {1, false, true, 1},
      {0, true, false, 0},
      {7, true, false, 0},  // anything but 1 reads as off, and the toggle's change stores 0
  };
  for (const Case& c : cases) {
    // Each case has a store file of its own (sound-1.db for the absent value, sound7.db for 7), so
    // what one case stores cannot reach the next. The statics are reset before the scene opens,
    // because opening it is what is under test.
    eng::Settings::Open(dir_.path() / ("sound" + std::to_string(c.stored.value_or(-1)) + ".db"));
    ManagerGame::ResetForNewProcess();
    if (c.stored) store().SetInt(game::StoredKeys::SoundGame, *c.stored);
    Open("Menu");
    EXPECT_EQ(Get<eng::Toggle>("Sound")->isOn, c.toggleOn) << c.stored.value_or(-1);
    EXPECT_EQ(ManagerGame::SoundGame, c.soundGame) << c.stored.value_or(-1);
    // The fallback -1 keeps a key that was never written apart from a stored 0.
    EXPECT_EQ(store().GetInt(game::StoredKeys::SoundGame, -1), c.storedAfter) << c.stored.value_or(-1);
  }
}

TEST_F(ButtonMenuTest, TogglingTheSoundStoresItAndTheGameHearsAtOnce) {
  Open("Menu");
  // The store starts empty, so the toggle starts off with the sound on; the first tap therefore
  // mutes and stores 0.
  Tap("Sound");
  EXPECT_TRUE(Get<eng::Toggle>("Sound")->isOn);
  EXPECT_FALSE(ManagerGame::SoundGame);
  EXPECT_EQ(store().GetInt(game::StoredKeys::SoundGame, -1), 0);
  Tap("Sound");
  EXPECT_TRUE(ManagerGame::SoundGame);
  EXPECT_EQ(store().GetInt(game::StoredKeys::SoundGame, -1), 1);
}

TEST_F(ButtonMenuTest, TheBackKeyBySceneOnTheDesktopAsOnAPhone) {
  // The fixture copies no Shop scene, so a small one is written here. It holds just a ButtonMenu,
  // to hear the back key, and the toggle that its OffMusic refers to.
  WriteAsset("scenes/Shop.json", R"({"objects": [{"name": "Menu", "components": [
    {"type": "ButtonMenu", "OffMusic": "sound"}]},
    {"id": "sound", "name": "Sound", "components": [{"type": "RectTransform"}, {"type": "Toggle"}]}]})");
  struct Case {
    const char* scene;
    const char* after;
    bool quits;
    bool paused;
  };
  const Case cases[] = {
      {"Menu", "Menu", true, false},
      {"SampleScene", "SampleScene", false, true},
      {"Shop", "Menu", false, false},
      {"Advertisement", "Menu", false, false},
      {"Die_Scene", "Advertisement", false, false},
      {"Achievements", "Achievements", false, false},  // a scene the back key knows nothing of
  };
  for (const Case& c : cases) {
    // The old engine is destroyed before the new one is built; a plain assignment would build the
    // second while the first still lived. A new engine also drops the quit request of the Menu
    // case, and the time scale goes back to 1 because the SampleScene case leaves it at 0.
    engine_.reset();
    eng::Time::timeScale = 1;
    engine_ = std::make_unique<eng::Engine>();
    Open(c.scene);
    PressBack();
    EXPECT_EQ(scene().name(), c.after) << c.scene;
    EXPECT_EQ(engine().QuitRequested(), c.quits) << c.scene;
    EXPECT_EQ(Paused(), c.paused) << c.scene;
  }
}

TEST_F(ButtonMenuTest, TheGamepadsBackButtonIsTheBackKeyToo) {
  Open("Die_Scene");
  Press(eng::InputControl::Button(SDL_CONTROLLER_BUTTON_BACK));
  EXPECT_EQ(scene().name(), "Advertisement");
}

TEST_F(ButtonMenuTest, TheBackKeyWhilePausedPausesAgainAndResumeLetsTheDiveGoOn) {
  Open("SampleScene");
  EXPECT_FALSE(PausePanel()->activeSelf());
  PressBack();
  ASSERT_TRUE(Paused());
  double stopped = eng::Time::time();
  PressBack();
  EXPECT_TRUE(Paused()) << "the panel stays and time stays stopped";
  // With a time scale of 0 ten frames add nothing to the clock, so the two times can be compared
  // exactly.
  Frames(10);
  EXPECT_EQ(eng::Time::time(), stopped);
  Tap("Resume");
  EXPECT_FALSE(PausePanel()->activeSelf());
  EXPECT_EQ(eng::Time::timeScale, 1);
  Tap("PauseButton");
  EXPECT_TRUE(Paused());
}

TEST_F(ButtonMenuTest, PausingShowsTheSoundAsItStands) {
  Open("SampleScene");
  // Written straight to the static, so the toggle still shows the sound as on. Opening the pause
  // panel has to bring it up to date; the tap on the toggle then switches the sound on, not off.
  ManagerGame::SoundGame = false;  // switched off behind the toggle's back
  Tap("PauseButton");
  EXPECT_TRUE(Get<eng::Toggle>("Sound")->isOn);
  Tap("Sound");
  EXPECT_TRUE(ManagerGame::SoundGame);
  EXPECT_EQ(store().GetInt(game::StoredKeys::SoundGame, -1), 1);
}

TEST_F(ButtonMenuTest, TheWayToTheMenuFromThePauseLetsTimeRunAgain) {
  Open("SampleScene");
  Tap("PauseButton");
  Tap("ToMenu");
  EXPECT_EQ(scene().name(), "Menu");
  // Loading a scene does not restart time by itself, as the rows ending in 0 in the next test
  // show, so the way out of the pause has to do it.
  EXPECT_EQ(eng::Time::timeScale, 1);
}

TEST_F(ButtonMenuTest, SceneLoadsAndTheTimeFlow) {
  struct Case {
    void (ButtonMenu::*op)();
    const char* after;
    double timeScaleAfter;  // from a stopped time flow
  };
  // Here only the scene's name matters, so an empty Shop is enough for the load to succeed.
  WriteAsset("scenes/Shop.json", R"({"objects": []})");
  const Case cases[] = {
      {&ButtonMenu::B_PlayGame, "SampleScene", 0},  // the dive starts without touching the time flow
      {&ButtonMenu::B_RestartGame, "SampleScene", 0},
      {&ButtonMenu::B_Shop, "Shop", 1},
      {&ButtonMenu::B_ExitOnMenu, "Menu", 1},
      {&ButtonMenu::B_ExitOnAdvertis, "Menu", 0},
  };
  for (const Case& c : cases) {
    // Achievements is the target of none of the rows, so a matching name afterwards proves that a
    // load took place. Time is stopped after opening, so a final 1 can come only from the method
    // called.
    Open("Achievements");
    eng::Time::timeScale = 0;
    (Get<ButtonMenu>("Menu")->*c.op)();
    Frames(1);
    EXPECT_EQ(scene().name(), c.after);
    EXPECT_EQ(eng::Time::timeScale, c.timeScaleAfter) << c.after;
  }
}

TEST_F(ButtonMenuTest, TheMenuButtons) {
  Open("Menu");
  Tap("Achievements");
  EXPECT_EQ(scene().name(), "Achievements");
  Tap("Back");
  EXPECT_EQ(scene().name(), "Menu");
  Tap("Exit");
  EXPECT_TRUE(engine().QuitRequested());
}

TEST_F(ButtonMenuTest, TheHangarButtonBeforeTheHangarExistsLogsAndKeepsTheMenu) {
  Open("Menu");
  // Capturing starts after the menu has opened, so only the tap's own messages are counted. No
  // Shop scene exists in this test's assets, which makes the load fail.
  eng::LogCapture log;
  Tap("Hangar");
  EXPECT_EQ(scene().name(), "Menu");
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "scene 'Shop' cannot be loaded"), 1);
  EXPECT_TRUE(log.Contains("no such scene"));
  Tap("Achievements");
  EXPECT_EQ(scene().name(), "Achievements") << "the menu still works";
}

TEST_F(ButtonMenuTest, TheMenuShowsTheStoredCoinsAndTheDivesLeft) {
  store().SetInt(game::StoredKeys::Coins, 120);
  // Differs from 3, the count read when nothing is stored, so a label showing the default would
  // fail.
  store().SetInt(game::StoredKeys::CollAttemption, 2);
  Open("Menu");
  Frames(1);
  EXPECT_EQ(Get<eng::Text>("Coins/Label")->text, "120c");
  EXPECT_EQ(Get<eng::Text>("Attempts/Label")->text, "2");
}

}  // namespace
