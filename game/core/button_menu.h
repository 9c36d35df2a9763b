#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/input/input_actions.h"
#include "game/core/_controls.h"

namespace eng {
class Toggle;
}

namespace game {

// The operations the menu buttons, the pause panel and the sound toggle are bound
// to, and the back key (Escape, the phone's back key, the gamepad's back button).
// Only a menu with a sound toggle listens for the back key.
class ButtonMenu : public eng::Component {
 public:
  // The pause panel, shown while the dive is paused.
  eng::Ref<eng::GameObject> PauseMenu;
  // The sound-off toggle (on: sounds off); its change is bound to Tog_Sound. May be empty.
  eng::Ref<eng::Toggle> OffMusic;

  void B_ExitGame();
  void B_PlayGame();
  void B_RestartGame();
  // Stops the time flow and shows the pause panel with the sound toggle as it stands.
  void B_GamePause();
  void ResumeGame();
  void B_Shop();
  // SOUND is the toggle's state: on means sounds off.
  void Tog_Sound(bool Sound);
  void B_ExitOnMenu();
  void B_ExitOnAdvertis();
  // The back key: by scene, quit from the menu, pause the dive, go back from the
  // hangar and the attempts screen to the menu, and from the death screen to the
  // attempts screen.
  void ReturnOutFromScene();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnEscapePerformed(const eng::CallbackContext& context);

  std::unique_ptr<_Controls> controls;
};

}  // namespace game
