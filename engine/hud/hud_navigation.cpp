/*
 * Lets keys and a game controller work the HUD's buttons and toggles. Input turns new presses into
 * Move, which changes the focus, or Press, which acts on it; the overlay set up in the constructor
 * frames the focused element. All three ask Pressable afresh, so a focus that has become hidden,
 * disabled or covered is neither framed nor pressed, and the next Move replaces it if it finds a
 * candidate.
 */
#include "engine/hud/hud_navigation.h"
#include "engine/core/check.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

#include "engine/hud/button.h"
#include "engine/hud/hud_draw.h"
#include "engine/hud/hud_renderer.h"
#include "engine/hud/hud_tree.h"
#include "engine/hud/rect_transform.h"
#include "engine/hud/toggle.h"
#include "engine/input/input_devices.h"
#include "engine/render/render_device.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

constexpr Color kFrameColor{1.0f, 0.85f, 0.25f, 1.0f};
constexpr float kFrameMarginPx = 6;
constexpr float kFrameThicknessPx = 4;

// Sums the counters of several controls, so that any of them serves as the same navigation key.
std::uint32_t Presses(std::initializer_list<InputControl> controls) {
  std::uint32_t presses = 0;
  for (const InputControl& c : controls) presses += InputDevices::Get().Presses(c);
  return presses;
}

// Accepts null. The element must also be what a pointer would hit at its centre, so one behind a
// popup does not qualify.
bool Pressable(const Selectable* s) {
  if (!s || !s->isActiveAndEnabled() || !s->IsInteractable()) return false;
  if (!dynamic_cast<const Button*>(s) && !dynamic_cast<const Toggle*>(s)) return false;
  const auto* rect = s->GetComponent<RectTransform>();
  if (!rect) return false;
  GameObject* hit = RaycastHud(rect->ScreenCenter());
  // The hit may be a child, such as a button's label, so its ancestors are searched too.
  for (Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent())
    if (t->gameObject() == s->gameObject()) return true;
  return false;
}

// Needs a RectTransform; callers pass only elements that Pressable has accepted.
Vec2 CentreOf(const Selectable* s) { return s->GetComponent<RectTransform>()->ScreenCenter(); }

// The focused element's rectangle in HUD pixels, turned or not.
Rect ScreenBounds(const RectTransform& rect) {
  // All four corners are mapped because a turn can make any of them the outermost: a square of
  // side 100 turned by 45 degrees gets bounds about 141 wide.
  Rect local = rect.rect();
  HudMatrix m = rect.localToScreen();
  float xMin = std::numeric_limits<float>::max(), yMin = xMin, xMax = -xMin, yMax = -xMin;
  for (Vec2 corner : {local.min(), local.max(), Vec2{local.xMin(), local.yMax()}, Vec2{local.xMax(), local.yMin()}}) {
    Vec2 p = m.Apply(corner);
    xMin = std::min(xMin, p.x), yMin = std::min(yMin, p.y), xMax = std::max(xMax, p.x), yMax = std::max(yMax, p.y);
  }
  return {xMin, yMin, xMax - xMin, yMax - yMin};
}

}  // namespace

HudNavigation& HudNavigation::Get() {
  auto* n = Engine::Get().GetSystem<HudNavigation>();
  SHEEP_CHECK(n, "the HUD navigation is registered with every engine");
  return *n;
}

HudNavigation::HudNavigation() {
  // Without a render system there is no frame, but navigation still works.
  if (RenderSystem* render = RenderSystem::Find())
    overlay_ = render->AddOverlay(kHudOverlayOrder + 1, [this](RenderDevice& device) {
      Selectable* s = focused();
      if (!Pressable(s)) return;
      Rect r = ScreenBounds(*s->GetComponent<RectTransform>());
      Vec2 topLeft = HudToDevice({r.xMin() - kFrameMarginPx, r.yMax() + kFrameMarginPx});
      // The margin counts on both sides: an element of 100 by 40 gets a frame of 112 by 52.
      device.DrawRect({topLeft.x, topLeft.y, r.width + 2 * kFrameMarginPx, r.height + 2 * kFrameMarginPx}, kFrameColor,
                      kFrameThicknessPx);
    });
}

// The overlay's callback holds this object's pointer, so it must not outlive it.
HudNavigation::~HudNavigation() {
  if (RenderSystem* render = RenderSystem::Find(); render && overlay_) render->RemoveOverlay(overlay_);
}

Selectable* HudNavigation::focused() const { return focused_.Get(); }

void HudNavigation::Focus(Selectable* selectable) { focused_ = selectable; }

// Whichever scene goes, the focus is dropped.
void HudNavigation::OnSceneDestroyed(Scene&) { focused_ = nullptr; }

std::array<std::uint32_t, HudNavigation::KeyCount> HudNavigation::PressCounts() {
  using K = InputControl;
  // The order must match Key, whose values index this array and seen_.
  return {
      Presses({K::Key(SDL_SCANCODE_UP), K::Button(SDL_CONTROLLER_BUTTON_DPAD_UP)}),
      Presses({K::Key(SDL_SCANCODE_DOWN), K::Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN)}),
      Presses({K::Key(SDL_SCANCODE_LEFT), K::Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT)}),
      Presses({K::Key(SDL_SCANCODE_RIGHT), K::Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT)}),
      Presses({K::Key(SDL_SCANCODE_RETURN), K::Key(SDL_SCANCODE_KP_ENTER), K::Key(SDL_SCANCODE_SPACE),
            K::Button(SDL_CONTROLLER_BUTTON_A)}),
  };
}

void HudNavigation::Input() {
  const std::array<std::uint32_t, KeyCount> now = PressCounts();
  for (int k = 0; k < KeyCount; ++k) {
    // Every tap since the last frame moves once, however short it was.
    for (std::uint32_t taps = now[k] - seen_[k]; taps > 0; --taps) {
      if (k == Submit)
        Press();
      else
        Move(static_cast<Key>(k));
    }
    // Stored only after the taps are handled. The counts are unsigned, so the difference above
    // stays right even when a counter wraps past its maximum.
    seen_[k] = now[k];
  }
}

// Moves to the best candidate in DIRECTION; with none that way the focus stays where it is.
void HudNavigation::Move(Key direction) {
  std::vector<Selectable*> candidates;
  for (Selectable* s : CurrentScene().FindObjectsOfType<Selectable>())
    if (Pressable(s)) candidates.push_back(s);
  if (candidates.empty()) return;
  Selectable* from = focused();
  if (!Pressable(from)) {
    // Nothing to move from: the scene's first, as its designer ordered them.
    focused_ = candidates.front();
    return;
  }
  const Vec2 dir = direction == Up ? Vec2{0, 1} : direction == Down ? Vec2{0, -1} : direction == Left ? Vec2{-1, 0} : Vec2{1, 0};
  const Vec2 origin = CentreOf(from);
  Selectable* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Selectable* s : candidates) {
    if (s == from) continue;
    Vec2 d = CentreOf(s) - origin;
    float along = d.x * dir.x + d.y * dir.y;
    // Leaves out what lies behind or level with the origin; the 1 px margin absorbs rounding
    // between elements in a line.
    if (along <= 1) continue;
    // Straight ahead beats a nearer one off to the side.
    float score = along + 2 * std::abs(d.x * dir.y - d.y * dir.x);
    // The sideways distance counts double: one 100 px straight ahead scores 100 and beats one 60
    // ahead and 30 aside, which scores 120. On a tie the one found first stays.
    if (score < bestScore) bestScore = score, best = s;
  }
  if (best) focused_ = best;
}

// Checked again here, as the element may have changed since it got the focus.
void HudNavigation::Press() {
  Selectable* s = focused();
  if (!Pressable(s)) return;
  if (auto* button = dynamic_cast<Button*>(s)) button->Press();
  if (auto* toggle = dynamic_cast<Toggle*>(s)) toggle->SetIsOn(!toggle->isOn);
}

namespace {
// After the render system, which it draws into.
const bool registered = EngineSystems::Register("hud navigation", 111, [] { return std::make_unique<HudNavigation>(); });
}  // namespace

}  // namespace eng
