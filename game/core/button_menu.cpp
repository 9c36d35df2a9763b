/*
 * Carries out the actions of the menu, the pause panel and the sound toggle, mostly by loading a
 * scene. Pausing sets the global time scale to 0, and resuming or leaving for the menu or the shop
 * sets it back to 1. The sound choice lives in ManagerGame::SoundGame and in the settings, both
 * the inverse of the toggle. Awake creates the input controls, OnEnable and OnDisable switch them,
 * and the Escape action ends in ReturnOutFromScene, which chooses by scene name.
 */
#include "game/core/button_menu.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/hud/toggle.h"
#include "engine/store/settings.h"
#include "game/core/manager_game.h"
#include "game/core/stored_keys.h"

namespace game {

void ButtonMenu::B_ExitGame() { eng::Engine::Get().Quit(); }

void ButtonMenu::B_PlayGame() { eng::Engine::Get().LoadScene(Scenes::SampleScene); }

void ButtonMenu::B_RestartGame() { eng::Engine::Get().LoadScene(Scenes::SampleScene); }

void ButtonMenu::B_GamePause() {
  eng::Time::timeScale = 0;
  if (eng::GameObject* panel = PauseMenu.Get()) panel->SetActive(true);
  // The toggle means "sounds off", hence the negation: SoundGame true shows it switched off.
  if (eng::Toggle* toggle = OffMusic.Get()) toggle->SetIsOn(!ManagerGame::SoundGame);
}

void ButtonMenu::ResumeGame() {
  if (eng::GameObject* panel = PauseMenu.Get()) panel->SetActive(false);
  eng::Time::timeScale = 1;
}

void ButtonMenu::B_Shop() {
  // The shop can be entered from a paused dive, and its scene should not start with time stopped.
  // A time scale other than 0 is left as it is.
  if (eng::Time::timeScale == 0) eng::Time::timeScale = 1;
  eng::Engine::Get().LoadScene(Scenes::Shop);
}

void ButtonMenu::Tog_Sound(bool Sound) {
  // Both copies change together: the static serves the running game, the setting the next launch.
  // A toggle switched on gives SoundGame false and a stored 0.
  ManagerGame::SoundGame = !Sound;
  eng::Settings::Get().SetInt(StoredKeys::SoundGame, Sound ? 0 : 1);
}

void ButtonMenu::B_ExitOnMenu() {
  if (eng::Time::timeScale == 0) eng::Time::timeScale = 1;
  eng::Engine::Get().LoadScene(Scenes::Menu);
}

void ButtonMenu::B_ExitOnAdvertis() { eng::Engine::Get().LoadScene(Scenes::Menu); }

void ButtonMenu::ReturnOutFromScene() {
  // Phones and the desktop alike: the desktop's Escape is the phone's back key.
  const std::string& scene = eng::CurrentScene().name();
  // A scene without a branch here, such as Base, ignores the back key.
  if (scene == Scenes::Menu)
    B_ExitGame();
  else if (scene == Scenes::SampleScene)
    B_GamePause();
  else if (scene == Scenes::Shop || scene == Scenes::Advertisement)
    eng::Engine::Get().LoadScene(Scenes::Menu);
  else if (scene == Scenes::DieScene)
    eng::Engine::Get().LoadScene(Scenes::Advertisement);
}

void ButtonMenu::Awake() {
  eng::Toggle* toggle = OffMusic.Get();
  // Without a toggle Awake ends before the controls are made, so controls stays null; OnEnable and
  // OnDisable test for that.
  if (!toggle) return;
  eng::Settings& store = eng::Settings::Get();
  // A missing key counts as 1, sound on, and this branch then writes it, so the key exists from
  // the first menu on.
  if (store.GetInt(StoredKeys::SoundGame, 1) == 1) {
    toggle->SetIsOn(false);
    store.SetInt(StoredKeys::SoundGame, 1);
    ManagerGame::SoundGame = true;
  } else {
    toggle->SetIsOn(true);
  }
  controls = std::make_unique<_Controls>();
  // Bound here and not in OnEnable, so that switching the component off and on does not add the
  // handler a second time.
  controls->Main().Escape().performed += eng::Bind<&ButtonMenu::OnEscapePerformed>(this);
}

void ButtonMenu::OnEnable() {
  if (controls) controls->Enable();
}

void ButtonMenu::OnDisable() {
  if (controls) controls->Disable();
}

void ButtonMenu::OnEscapePerformed(const eng::CallbackContext&) { ReturnOutFromScene(); }

SHEEP_COMPONENT(ButtonMenu, [](eng::TypeBuilder<ButtonMenu>& t) {
  t.Field("PauseMenu", &ButtonMenu::PauseMenu);
  t.Field("OffMusic", &ButtonMenu::OffMusic);
  t.Method("B_ExitGame", &ButtonMenu::B_ExitGame);
  t.Method("B_PlayGame", &ButtonMenu::B_PlayGame);
  t.Method("B_RestartGame", &ButtonMenu::B_RestartGame);
  t.Method("B_GamePause", &ButtonMenu::B_GamePause);
  t.Method("ResumeGame", &ButtonMenu::ResumeGame);
  t.Method("B_Shop", &ButtonMenu::B_Shop);
  t.Method("Tog_Sound", &ButtonMenu::Tog_Sound);
  t.Method("B_ExitOnMenu", &ButtonMenu::B_ExitOnMenu);
  t.Method("B_ExitOnAdvertis", &ButtonMenu::B_ExitOnAdvertis);
  t.Method("ReturnOutFromScene", &ButtonMenu::ReturnOutFromScene);
});

}  // namespace game
