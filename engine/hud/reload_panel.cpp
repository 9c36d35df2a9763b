/*
 * Compares the engine's reload count at the end of each frame with the last one seen and, after a
 * failed reload, keeps its error for an overlay callback to draw. EndFrame shows, replaces and
 * times out the panel, while Input can only hide it. Draw reads the state these two leave and
 * changes none of it.
 */
#include "engine/hud/reload_panel.h"
#include "engine/core/check.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/hud/event_system.h"
#include "engine/hud/hud_renderer.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

const bool registered = EngineSystems::Register("reload panel", 950, [] { return std::make_unique<ReloadPanel>(); });

constexpr Color kBackground{0.04f, 0.06f, 0.11f, 0.88f};
constexpr Color kEdge{0.86f, 0.2f, 0.18f, 1.0f};
constexpr Color kTitle{1.0f, 0.72f, 0.66f, 1.0f};
constexpr Color kBody{0.92f, 0.95f, 1.0f, 1.0f};
constexpr const char* kTitleText = "Live reload failed: the scene runs on as it was";

}  // namespace

ReloadPanel& ReloadPanel::Get() {
  auto* p = Engine::Get().GetSystem<ReloadPanel>();
  SHEEP_CHECK(p, "the reload panel is registered with every engine");
  return *p;
}

ReloadPanel::ReloadPanel() {
  // Without a render system overlay_ stays 0, which the destructor takes as nothing to remove.
  if (RenderSystem* render = RenderSystem::Find())
    overlay_ = render->AddOverlay(kHudOverlayOrder + 10, [this](RenderDevice& device) { Draw(device); });
}

ReloadPanel::~ReloadPanel() {
  // The overlay's callback holds this panel, so it has to go before the panel does.
  if (RenderSystem* render = RenderSystem::Find(); render && overlay_) render->RemoveOverlay(overlay_);
}

void ReloadPanel::Input() {
  if (shown_ && EventSystem::Get().PrimaryPressedThisFrame()) shown_ = false, text_.clear();
}

void ReloadPanel::EndFrame() {
  const Engine::ReloadOutcome& outcome = Engine::Get().lastReload();
  // The count, not the failed flag, marks a new outcome: a panel tapped away does not come back
  // for the same failure, and a second failure starts the time anew.
  if (outcome.count != seenReloads_) {
    seenReloads_ = outcome.count;
    shown_ = outcome.failed;
    text_ = outcome.failed ? outcome.error : std::string();
    shownAt_ = Time::unscaledTime();
  } else if (shown_ && Time::unscaledTime() - shownAt_ >= kShowSeconds) {
    shown_ = false;
    text_.clear();
  }
}

void ReloadPanel::Draw(RenderDevice& device) const {
  if (!shown_) return;
  const SizeI out = device.OutputSize();
  const float w = static_cast<float>(out.width), h = static_cast<float>(out.height);
  // Text grows with the output's height down to a readable floor: 1080 pixels give 31 and 25, 400
  // pixels give the floors 14 and 12.
  const int titlePx = std::max(14, out.height / 34), bodyPx = std::max(12, out.height / 42);
  const float pad = titlePx * 0.7f, edge = std::max(4.0f, titlePx * 0.3f);
  const RectF panel0{w * 0.1f, h * 0.17f, w * 0.8f, 0};
  const float textWidth = panel0.w - 2 * pad - edge;
  TextRenderer& text = device.Text();
  const float titleH = text.Measure(kTitleText, titlePx, true, static_cast<int>(textWidth)).y;
  const float bodyH = text.Measure(text_, bodyPx, false, static_cast<int>(textWidth)).y;
  RectF panel = panel0;
  // The pads are one above the title, a half between the texts and one below the body. An error
  // too long for the cap is cut by the clip.
  panel.h = std::min(pad * 2.5f + titleH + bodyH, h * 0.6f);
  device.FillRect(panel, kBackground);
  device.FillRect({panel.x, panel.y, edge, panel.h}, kEdge);
  device.PushClip(panel);
  const float x = panel.x + edge + pad;
  device.DrawText(kTitleText, {x, panel.y + pad, textWidth, titleH},
                  TextStyle{titlePx, kTitle, true, TextAlign::Left, TextVAlign::Top, true});
  device.DrawText(text_, {x, panel.y + pad * 1.5f + titleH, textWidth, bodyH},
                  TextStyle{bodyPx, kBody, false, TextAlign::Left, TextVAlign::Top, true});
  device.PopClip();
}

}  // namespace eng
