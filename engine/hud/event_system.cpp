/*
 * Turns mouse and touch input into hook calls on HUD and world objects. HandleEvent converts SDL
 * events to HUD coordinates and only queues them; Input, run once per frame, replays the queue
 * through Down, Move and Up, which keep a Pointer state per mouse button or finger. Each of them
 * picks the object under the pointer, updates hovering and then sends press, click, drag and drop
 * hooks. Hooks can run code that destroys or moves objects, so targets are held as weak Refs and
 * fetched again after each call.
 */
#include "engine/hud/event_system.h"
#include "engine/core/check.h"

#include <algorithm>

#include "engine/hud/drag_without_threshold.h"
#include "engine/hud/hud_tree.h"
#include "engine/hud/pointer_hooks.h"
#include "engine/hud/screen.h"

namespace eng {
namespace {

// Finger id 0 counts as primary along with the left button; FingerPointer gives it to the first
// finger down.
bool IsPrimary(int id) { return id == PointerEventData::kMouseLeft || id == 0; }
// Fingers are numbered from 0 up, so this test needs the mouse ids to be negative.
bool IsTouch(int id) { return id >= 0; }
// The other mouse buttons press and click but do not hover: the left one does that for the mouse.
bool Hovers(int id) { return id == PointerEventData::kMouseLeft || IsTouch(id); }

bool Contains(const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& o) {
  return std::find(list.begin(), list.end(), o) != list.end();
}

// Walks up from the target to the nearest object that handles Drag or BeginDrag, so dragging a
// child moves the container that wants it.
GameObject* FindDragHandler(GameObject* target) {
  for (GameObject* o = target; o; o = o->Parent())
    if (HasHandler(*o, PointerHook::Drag) || HasHandler(*o, PointerHook::BeginDrag)) return o;
  return nullptr;
}

bool DragsWithoutThreshold(const GameObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<const DragWithoutThreshold*>(c.get()) && c->isActiveAndEnabled()) return true;
  return false;
}

// The pointer of an SDL mouse button, or nothing for the extra buttons.
std::optional<std::pair<int, PointerButton>> MousePointer(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT:
      return std::make_pair(PointerEventData::kMouseLeft, PointerButton::Left);
    case SDL_BUTTON_RIGHT:
      return std::make_pair(PointerEventData::kMouseRight, PointerButton::Right);
    case SDL_BUTTON_MIDDLE:
      return std::make_pair(PointerEventData::kMouseMiddle, PointerButton::Middle);
    default:
      return std::nullopt;
  }
}

}  // namespace

EventSystem& EventSystem::Get() {
  auto* system = Engine::Get().GetSystem<EventSystem>();
  SHEEP_CHECK(system, "the engine has an event system");
  return *system;
}

void EventSystem::PointerDown(int pointerId, Vec2 position, PointerButton button) {
  queue_.push_back({Kind::Down, pointerId, position, button});
}

// Successive moves of one pointer collapse into the last one, but never across its own press or
// release. Move to 10, down, move to 20, move to 30 leaves move to 10, down, move to 30, so the
// press still happens at 10.
void EventSystem::PointerMove(int pointerId, Vec2 position) {
  for (auto it = queue_.rbegin(); it != queue_.rend(); ++it) {
    if (it->pointerId != pointerId) continue;
    if (it->kind == Kind::Move) {
      it->position = position;
      return;
    }
    break;
  }
  queue_.push_back({Kind::Move, pointerId, position, PointerButton::Left});
}

// The button here is a filler: Up ignores it and hooks see the button stored at the press.
void EventSystem::PointerUp(int pointerId, Vec2 position) {
  queue_.push_back({Kind::Up, pointerId, position, PointerButton::Left});
}

// Deltas add up until the next Input, so several wheel steps in one frame are not lost.
void EventSystem::Scroll(Vec2 delta) { pendingScroll_ += delta; }

Vec2 EventSystem::WindowToHud(Uint32 windowId, int x, int y) const {
  Vec2 screen = Screen::size();
  Vec2 p{static_cast<float>(x), static_cast<float>(y)};
  // Window coordinates are screen units; on high-DPI displays the drawable has more pixels.
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (w > 0 && h > 0) p = {p.x * screen.x / static_cast<float>(w), p.y * screen.y / static_cast<float>(h)};
  }
  // Flips y, which grows downwards in the window and upwards in the HUD. With an 800x600 window on
  // a 1600x1200 screen, (100, 50) scales to (200, 100) and becomes (200, 1100).
  return {p.x, screen.y - p.y};
}

// Gives a new finger the lowest free id: with 0 and 1 down, lifting 0 makes the next finger 0
// again. Without ASSIGN an unknown finger yields -1, which drops motion or release for a touch
// whose start was not seen.
int EventSystem::FingerPointer(SDL_TouchID touch, SDL_FingerID finger, bool assign) {
  auto key = std::make_pair(touch, finger);
  if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
  if (!assign) return -1;
  int id = 0;
  while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
  fingers_[key] = id;
  return id;
}

bool EventSystem::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports touches as mouse events; those are skipped because the finger cases below
      // handle the touch itself.
      if (event.button.which == SDL_TOUCH_MOUSEID) return false;
      auto pointer = MousePointer(event.button.button);
      if (!pointer) return false;
      Vec2 at = WindowToHud(event.button.windowID, event.button.x, event.button.y);
      if (event.type == SDL_MOUSEBUTTONDOWN)
        PointerDown(pointer->first, at, pointer->second);
      else
        PointerUp(pointer->first, at);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
      Vec2 at = WindowToHud(event.motion.windowID, event.motion.x, event.motion.y);
      // The left pointer follows every motion since it does the hovering; the other two move only
      // while their button is down.
      PointerMove(PointerEventData::kMouseLeft, at);
      if (event.motion.state & SDL_BUTTON_RMASK) PointerMove(PointerEventData::kMouseRight, at);
      if (event.motion.state & SDL_BUTTON_MMASK) PointerMove(PointerEventData::kMouseMiddle, at);
      return true;
    }
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
      float k = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Scroll(Vec2{event.wheel.preciseX, event.wheel.preciseY} * k);
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const SDL_TouchFingerEvent& f = event.tfinger;
      int id = FingerPointer(f.touchId, f.fingerId, event.type == SDL_FINGERDOWN);
      if (id < 0) return false;
      Vec2 screen = Screen::size();
      // SDL gives finger positions as fractions of the window, y downwards: 0.25 on a 1000 pixel
      // high screen becomes 750.
      Vec2 at{f.x * screen.x, screen.y - f.y * screen.y};
      if (event.type == SDL_FINGERDOWN) {
        PointerDown(id, at);
      } else if (event.type == SDL_FINGERMOTION) {
        PointerMove(id, at);
      } else {
        PointerUp(id, at);
        // Frees the id at once, before Input has handled the release. A new finger may take it in
        // the same frame; the queue still delivers the old Up before the new Down.
        fingers_.erase({f.touchId, f.fingerId});
      }
      return true;
    }
    default:
      return false;
  }
}

bool EventSystem::IsPointerOverHUD(Vec2 screenPoint) const { return RaycastHud(screenPoint) != nullptr; }

bool EventSystem::IsPointerOverHUD(int pointerId) const {
  std::optional<Vec2> at = PointerPosition(pointerId);
  return at && IsPointerOverHUD(*at);
}

bool EventSystem::IsPointerHeld(int pointerId) const {
  auto it = pointers_.find(pointerId);
  return it != pointers_.end() && it->second.held;
}

std::optional<Vec2> EventSystem::PointerPosition(int pointerId) const {
  auto it = pointers_.find(pointerId);
  if (it == pointers_.end()) return std::nullopt;
  return it->second.position;
}

bool EventSystem::PrimaryHeld() const {
  return IsPointerHeld(PointerEventData::kMouseLeft) || IsPointerHeld(0);
}

// The HUD hides the world: the world picker is asked only when no HUD element is hit.
GameObject* EventSystem::Pick(Vec2 position) const {
  if (GameObject* hud = RaycastHud(position)) return hud;
  return worldPicker_ ? worldPicker_(position) : nullptr;
}

// Built anew for nearly every hook, so that a handler sees the press and drag state as it stands
// at that moment.
PointerEventData EventSystem::Data(const Pointer& p) const {
  PointerEventData e;
  e.pointerId = p.id;
  e.button = p.button;
  e.position = p.position;
  e.delta = p.delta;
  e.pressPosition = p.pressPosition;
  e.pointerPress = p.press;
  e.pointerDrag = p.drag;
  e.pointerEnter = p.enter;
  e.dragging = p.dragging;
  return e;
}

// Compares the target's chain of ancestors with the previous one and notifies only the difference.
// Moving between two buttons of one panel exits the first and enters the second, while the panel
// hears nothing. Both lists run from the innermost object outwards. A pointer that does not hover
// still records what it is over, which clicks and drops need.
void EventSystem::Hover(Pointer& p, GameObject* target) {
  p.enter = target;
  if (!Hovers(p.id)) return;
  std::vector<Ref<GameObject>> chain;
  for (GameObject* o = target; o; o = o->Parent()) chain.emplace_back(o);
  std::vector<Ref<GameObject>> left, entered;
  for (const Ref<GameObject>& o : p.hovered)
    if (!Contains(chain, o)) left.push_back(o);
  for (const Ref<GameObject>& o : chain)
    if (!Contains(p.hovered, o)) entered.push_back(o);
  // Stored before any hook runs, so the state is already complete if a handler looks at it.
  p.hovered = chain;
  PointerEventData e = Data(p);
  for (const Ref<GameObject>& ref : left)
    if (GameObject* o = ref.Get()) SendHook(*o, PointerHook::Exit, e);
  for (const Ref<GameObject>& ref : entered)
    if (GameObject* o = ref.Get()) SendHook(*o, PointerHook::Enter, e);
}

void EventSystem::Down(Pointer& p, Vec2 position, PointerButton button) {
  // A second press without a release finishes the first one, so its object still gets Up and
  // EndDrag.
  if (p.held) Up(p, p.position);
  p.delta = position - p.position;
  p.position = position;
  GameObject* target = Pick(position);
  Hover(p, target);
  p.held = true;
  p.button = button;
  p.pressPosition = position;
  p.eligibleForClick = true;
  p.dragging = false;
  p.press = nullptr;
  p.drag = nullptr;
  GameObject* pressed = target ? FindHandler(target, PointerHook::Down) : nullptr;
  if (pressed) SendHook(*pressed, PointerHook::Down, Data(p));
  // The down handler may have deactivated or moved things: look again.
  target = p.enter.Get();
  // An object that handles only Click can be pressed too; without this it would never match the
  // click test in Up.
  if (!pressed && target) pressed = FindHandler(target, PointerHook::Click);
  p.press = pressed;
  GameObject* drag = target ? FindDragHandler(target) : nullptr;
  p.drag = drag;
  p.immediateDrag = drag && DragsWithoutThreshold(*drag);
  if (IsPrimary(p.id)) {
    primaryPressed_ = true;
    primaryPosition_ = position;
  }
}

void EventSystem::Move(Pointer& p, Vec2 position) {
  p.delta = position - p.position;
  p.position = position;
  if (IsPrimary(p.id)) primaryPosition_ = position;
  Hover(p, Pick(position));
  if (p.held) Drag(p);
}

void EventSystem::Drag(Pointer& p) {
  if (!p.drag.Get()) return;
  if (!p.dragging) {
    // Measured from where the press began, so many small moves add up to a drag; a distance equal
    // to the threshold counts.
    bool far = (p.position - p.pressPosition).Length() >= dragThresholdPx;
    if (!far && !p.immediateDrag) return;
    p.dragging = true;
    // Once a drag starts, the release no longer clicks, even over the object that was pressed.
    p.eligibleForClick = false;
    GameObject* press = p.press.Get();
    // When the drag belongs to another object, such as a list around a button, the button gets its
    // Up now and is let go. If both are the same object, Up waits for the release.
    if (press && press != p.drag.Get()) {
      SendHook(*press, PointerHook::Up, Data(p));
      p.press = nullptr;
    }
    if (GameObject* drag = p.drag.Get()) SendHook(*drag, PointerHook::BeginDrag, Data(p));
  }
  // Hooks get Drag only for real movement. The move that starts a drag sends BeginDrag and then
  // Drag.
  if (p.delta == Vec2{}) return;
  if (GameObject* drag = p.drag.Get()) SendHook(*drag, PointerHook::Drag, Data(p));
}

void EventSystem::Up(Pointer& p, Vec2 position) {
  // The last stretch of movement is handled as a move first, so it can still start a drag and
  // cancel the click.
  if (position != p.position) Move(p, position);
  // A release with no press behind it ends here, with no hooks beyond those of the move.
  if (!p.held) return;
  GameObject* target = Pick(p.position);
  Hover(p, target);
  if (GameObject* press = p.press.Get()) {
    SendHook(*press, PointerHook::Up, Data(p));
    target = p.enter.Get();
    // A click needs the release to lead to the same click handler as the press. The target is read
    // again because the Up handler may have destroyed it.
    if (p.eligibleForClick && target && FindHandler(target, PointerHook::Click) == press)
      SendHook(*press, PointerHook::Click, Data(p));
  }
  // Drop goes to the object under the pointer before EndDrag goes to the dragged one, so the drag
  // is still in progress when the drop is handled.
  if (p.dragging) {
    target = p.enter.Get();
    if (GameObject* drop = target ? FindHandler(target, PointerHook::Drop) : nullptr)
      SendHook(*drop, PointerHook::Drop, Data(p));
    if (GameObject* drag = p.drag.Get()) SendHook(*drag, PointerHook::EndDrag, Data(p));
  }
  p.held = false;
  p.dragging = false;
  p.eligibleForClick = false;
  p.press = nullptr;
  p.drag = nullptr;
  if (IsPrimary(p.id)) primaryReleased_ = true;
  // A finger is gone once it is lifted: it leaves whatever it was over.
  if (IsTouch(p.id)) Hover(p, nullptr);
}

// The pressed, released and scroll values last until the next call. A press and release queued
// within one frame set both flags.
void EventSystem::Input() {
  primaryPressed_ = primaryReleased_ = false;
  scrollDelta_ = pendingScroll_;
  pendingScroll_ = {};
  std::vector<Queued> events;
  // The queue is swapped out first, so input queued by a hook waits for the next frame instead of
  // changing the list being walked.
  events.swap(queue_);
  for (auto& [id, p] : pointers_) p.movedThisFrame = false;
  for (const Queued& q : events) {
    auto [it, added] = pointers_.try_emplace(q.pointerId);
    Pointer& p = it->second;
    if (added) {
      p.id = q.pointerId;
      // A pointer seen for the first time starts at the event's position, which makes its first
      // delta zero instead of a jump from the origin.
      p.position = q.position;
    }
    p.movedThisFrame = true;
    switch (q.kind) {
      case Kind::Down: Down(p, q.position, q.button); break;
      case Kind::Move: Move(p, q.position); break;
      case Kind::Up: Up(p, q.position); break;
    }
  }
  // What lies under a resting pointer changes as the HUD moves and switches.
  for (auto& [id, p] : pointers_)
    if (!p.movedThisFrame && Hovers(id) && (p.held || !IsTouch(id))) Hover(p, Pick(p.position));
  // Lifted fingers are forgotten, since their ids get reused; mouse pointers stay and keep
  // hovering.
  for (auto it = pointers_.begin(); it != pointers_.end();)
    it = IsTouch(it->first) && !it->second.held ? pointers_.erase(it) : std::next(it);
}

// Drops the references without sending Exit, Up or EndDrag. The held flag stays, so a button kept
// down across the change is still reported as held, and its release then clicks and drops nothing
// unless a new press came first.
void EventSystem::OnSceneDestroyed(Scene&) {
  for (auto& [id, p] : pointers_) {
    p.press = p.drag = p.enter = nullptr;
    p.hovered.clear();
    p.dragging = false;
  }
}

namespace {
const bool registered = EngineSystems::Register("hud events", 5, [] { return std::make_unique<EventSystem>(); });
}  // namespace

}  // namespace eng
