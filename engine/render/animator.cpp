/*
 * Plays the clips of a controller's states on an object: each LateUpdate advances the clock, poses
 * the transform and sprite, fires the events passed, then takes at most one transition. Ready()
 * binds the controller and must succeed before anything reads bound_ or state_. Events call
 * component methods that may re-enter the animator through Play, so Enter counts entries_ and
 * Advance stops once that count has changed.
 */
#include "engine/render/animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/data_error.h"
#include "engine/data/type_registry.h"
#include "engine/render/sprite_renderer.h"

namespace eng {
namespace {

// KEYS must not be empty and must be in ascending time; outside their range the first or last
// value holds. Keys at 0 and 2 with values 10 and 30 give 15 at t = 0.5 (a quarter of the way).
// Two keys sharing a time make a jump: the earlier one holds at that time, the later one starts
// the next stretch.
template <class Key, class V, class Lerp>
V Sample(const std::vector<Key>& keys, float t, Lerp lerp) {
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const Key& b = keys[i];
    if (t > b.time) continue;
    const Key& a = keys[i - 1];
    float span = b.time - a.time;
    return lerp(a.value, b.value, span > 0 ? (t - a.time) / span : 1.0f);
  }
  return keys.back().value;
}

// A static string, because currentStateName returns a reference that must outlive the call.
const std::string& NoState() {
  static const std::string empty;
  return empty;
}

}  // namespace

bool Animator::Ready() {
  const AnimatorController* c = controller.Get();
  if (!c) {
    bound_ = nullptr;
    state_ = -1;
    return false;
  }
  if (c == bound_) return true;
  // A controller set by code is prepared here; one read from a file already was.
  try {
    controller.asset->Prepare();
  } catch (const DataError& e) {
    Log::Error("Animator on " + gameObject()->name + " cannot use its controller: " + e.what());
    // Dropping the controller means the error is logged once, not again at every LateUpdate.
    controller = {};
    bound_ = nullptr;
    state_ = -1;
    return false;
  }
  // bound_ and values_ are set before Enter, whose ApplyPose already reads bound_. values_ runs
  // parallel to the controller's parameters, so a new controller starts again from its defaults.
  bound_ = c;
  values_.clear();
  for (const AnimatorParameter& p : c->parameters) values_.push_back(p.defaultValue);
  Enter(c->DefaultStateIndex());
  return true;
}

void Animator::Awake() { Ready(); }

void Animator::SetBool(const std::string& name, bool value) {
  if (!Ready()) return;
  int i = bound_->FindParameter(name);
  if (i < 0) {
    if (warned_.insert(name).second)
      Log::Warning("Animator on " + gameObject()->name + " has no parameter '" + name + "'");
    return;
  }
  char& kept = values_[static_cast<size_t>(i)];
  // Writing the same value again doesn't make TakeTransition look through the transitions again.
  if (static_cast<bool>(kept) == value) return;
  kept = value;
  lookAgain_ = true;
}

bool Animator::GetBool(const std::string& name) const {
  // Being const, this doesn't bind a controller: before the first successful Ready() each name
  // reads false.
  if (!bound_) return false;
  int i = bound_->FindParameter(name);
  return i >= 0 && values_[static_cast<size_t>(i)];
}

void Animator::Play(const std::string& stateName) {
  if (!Ready()) return;
  int i = bound_->FindState(stateName);
  if (i < 0) {
    Log::Warning("Animator on " + gameObject()->name + " has no state '" + stateName + "'");
    return;
  }
  Enter(i);
}

const std::string& Animator::currentStateName() const {
  return bound_ && state_ >= 0 ? bound_->states[static_cast<size_t>(state_)].name : NoState();
}

// Not limited to 1: it goes on counting loops, and time after the end of a clip that doesn't loop.
// 2.5 is halfway through the third loop.
float Animator::normalizedTime() const {
  if (!bound_ || state_ < 0) return 0;
  return time_ / bound_->states[static_cast<size_t>(state_)].clip.Length();
}

void Animator::Enter(int state) {
  state_ = state;
  time_ = 0;
  // Below zero, so that an event at time 0 still counts as passed in the first Advance.
  eventsFrom_ = -1;
  ended_ = false;
  ++entries_;
  lookAgain_ = true;
  ApplyPose(0);
}

void Animator::LateUpdate() {
  if (!Ready()) return;
  float dt = Time::deltaTime() * speed;
  // A zero or negative speed freezes the clip, but transitions are still looked at.
  if (dt > 0) Advance(dt);
  TakeTransition();
}

void Animator::Advance(float dt) {
  const AnimatorState& s = bound_->states[static_cast<size_t>(state_)];
  const AnimationClip& clip = s.clip;
  const float length = clip.Length();
  const unsigned entry = entries_;
  time_ += dt * s.speed;
  if (clip.loop) {
    ApplyPose(std::fmod(time_, length));
    // An event is due at its time in every loop; a long frame may pass several loops.
    const float from = eventsFrom_, to = time_;
    // Stored before the calls: an event that enters a state resets eventsFrom_ to -1, and writing
    // it afterwards would undo that.
    eventsFrom_ = to;
    // With length 1 and an event at 0.25, going from 0.9 to 2.3 tries 0.25, 1.25 and 2.25 and
    // fires the last two. The start is excluded and the end included, so an event right on a
    // frame's time fires once.
    for (int n = from < 0 ? 0 : static_cast<int>(from / length), last = static_cast<int>(to / length); n <= last; ++n)
      for (const AnimationEvent& e : clip.events) {
        float at = n * length + std::min(e.time, length);
        if (!(at > from && at <= to)) continue;
        Call(e.function, e.argument.Get());
        if (entries_ != entry) return;
      }
    return;
  }
  // time_ has still grown above, so exit times beyond 1 can come due while the last pose holds.
  if (ended_) return;
  float t = std::min(time_, length);
  ApplyPose(t);
  for (const AnimationEvent& e : clip.events) {
    float at = std::min(e.time, length);
    if (at > eventsFrom_ && at <= t) {
      Call(e.function, e.argument.Get());
      if (entries_ != entry) return;
    }
  }
  eventsFrom_ = t;
  if (time_ >= length) {
    // Set before the call, since onEnd may enter a state and clear it again.
    ended_ = true;
    if (!clip.onEnd.empty()) Call(clip.onEnd, Json());
  }
}

void Animator::ApplyPose(float t) {
  const AnimationClip& clip = bound_->states[static_cast<size_t>(state_)].clip;
  Transform* tr = transform();
  // An empty track leaves its property as it is, including what an earlier state set.
  if (!clip.position.empty())
    tr->SetLocalPosition(Sample<PositionKey, Vec3>(clip.position, t, [](Vec3 a, Vec3 b, float k) { return a + (b - a) * k; }));
  // Plain interpolation, not the shorter way round: halfway from 350 to 10 is 180.
  if (!clip.rotation.empty())
    tr->SetLocalAngle(Sample<RotationKey, float>(clip.rotation, t, [](float a, float b, float k) { return a + (b - a) * k; }));
  if (!clip.scale.empty())
    tr->SetLocalScale(Sample<ScaleKey, Vec2>(clip.scale, t, [](Vec2 a, Vec2 b, float k) { return a + (b - a) * k; }));
  if (clip.frames.empty() && clip.color.empty()) return;
  // Components only go from the object or join at its end: a first SpriteRenderer that
  // is still there is still the first.
  SpriteRenderer* sr = shown_.Get();
  if (!sr) {
    sr = GetComponent<SpriteRenderer>();
    if (!sr) return;
    shown_ = sr;
  }
  if (int f = clip.FrameAt(t); f >= 0) {
    const Sprite& frame = clip.frames[static_cast<size_t>(f)];
    if (sr->sprite.path() != frame.path() || !(sr->sprite.naturalSize() == frame.naturalSize())) sr->sprite = frame;
  }
  if (!clip.color.empty()) sr->color = Sample<ColorKey, Color>(clip.color, t, [](Color a, Color b, float k) { return Color::Lerp(a, b, k); });
}

bool Animator::TakeTransition() {
  // Unchanged state and parameters: only an exit time can have come since the last look.
  if (!lookAgain_ && !(normalizedTime() >= transitionDueAt_)) return false;
  lookAgain_ = false;
  // Gathers the earliest exit time among transitions whose conditions hold already; the others
  // wait for SetBool to set lookAgain_.
  transitionDueAt_ = std::numeric_limits<float>::infinity();
  auto conditionsHold = [&](const AnimatorTransition& tr) {
    for (const AnimatorCondition& c : tr.conditions)
      if (static_cast<bool>(values_[static_cast<size_t>(c.parameterIndex)]) != c.value) return false;
    return true;
  };
  // Transitions from any state go first, then those of the current state, each in list order. One
  // from any state into the current state is skipped, or it would restart the clip for as long as
  // its conditions held.
  for (int pass = 0; pass < 2; ++pass)
    for (const AnimatorTransition& tr : bound_->transitions) {
      bool fromAny = tr.fromIndex < 0;
      if (pass == 0 ? !fromAny || tr.toIndex == state_ : tr.fromIndex != state_) continue;
      if (!conditionsHold(tr)) continue;
      if (tr.hasExitTime) {
        // The small slack keeps rounding from delaying a transition by a frame.
        const float due = tr.exitTime - 1e-5f;
        if (!(normalizedTime() >= due)) {
          transitionDueAt_ = std::min(transitionDueAt_, due);
          continue;
        }
      }
      Enter(tr.toIndex);
      return true;
    }
  return false;
}

// Calls the method on each component that has it, not just the first. Components added during the
// calls are not in the list and are not called.
void Animator::Call(const std::string& function, const Json& argument) {
  // Refs, so that a call that destroys a component leaves no dangling pointer behind.
  std::vector<Ref<Component>> targets;
  for (const auto& c : gameObject()->components()) targets.emplace_back(c.get());
  bool received = false;
  for (const Ref<Component>& ref : targets) {
    Component* c = ref.Get();
    if (!c) continue;
    const TypeInfo* type = TypeRegistry::Of(*c);
    const MethodInfo* m = type ? type->FindMethod(function) : nullptr;
    if (!m) continue;
    received = true;
    m->call(type->componentOwner(c), argument.is_null() ? nullptr : &argument);
  }
  if (!received) Log::Warning("Animation event '" + function + "' has no receiver on " + gameObject()->name);
}

SHEEP_COMPONENT(Animator, [](TypeBuilder<Animator>& t) {
  t.Field("controller", &Animator::controller);
  t.Field("speed", &Animator::speed);
  t.Method("Play", &Animator::Play);
});

}  // namespace eng
