#include "engine/hud/fullscreen_switch.h"

#include "engine/hud/toggle.h"
#include "engine/render/window_settings.h"

namespace eng {

SHEEP_COMPONENT(FullscreenSwitch, [](TypeBuilder<FullscreenSwitch>& t) {
  t.Field("toggle", &FullscreenSwitch::toggle);
  t.Method("SetFullscreen", &FullscreenSwitch::SetFullscreen);
});

void FullscreenSwitch::SetFullscreen(bool on) { WindowSettings::SetFullscreen(on); }

void FullscreenSwitch::OnEnable() { ShowMode(); }

void FullscreenSwitch::LateUpdate() {
  // Only a window changes its mode behind the switch's back (F11, the window manager).
  if (WindowSettings::WindowOpen()) ShowMode();
}

void FullscreenSwitch::ShowMode() {
  Toggle* t = toggle.Get();
  if (t && t->isOn != WindowSettings::Fullscreen()) t->SetIsOnWithoutNotify(WindowSettings::Fullscreen());
}

}  // namespace eng
