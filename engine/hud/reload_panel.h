#pragma once
#include <string>

#include "engine/core/engine.h"

namespace eng {

// Tells on screen why a live reload failed (Engine::ReloadNow): a small dark panel
// with a red edge over the HUD, below the top bar, with the error as the loaders word
// it. It goes at the next successful reload, after kShowSeconds of real time, or at
// a tap or click anywhere. It is no HUD element: it takes no pointer away from the
// game and does not depend on the scene, which may be the one left running.
class ReloadPanel final : public EngineSystem {
 public:
  static constexpr double kShowSeconds = 8;

  // The panel of the running engine.
  static ReloadPanel& Get();

  bool Shown() const { return shown_; }
  // The error shown; empty while hidden.
  const std::string& Text() const { return text_; }

  void Input() override;
  void EndFrame() override;

  ReloadPanel();
  ~ReloadPanel() override;

 private:
  void Draw(class RenderDevice& device) const;

  int seenReloads_ = 0;
  bool shown_ = false;
  std::string text_;
  double shownAt_ = 0;
  int overlay_ = 0;
};

}  // namespace eng
