/*
 * Checks a controller read from JSON and resolves its names to indices, so that its transitions
 * can be followed without comparing names. Reading a controller field loads the asset and runs
 * Prepare on it, which goes through parameters, states, default state and transitions in that
 * order and throws at the first problem, giving its place in the file. Length and FrameAt work out
 * the timing of a clip, and Length depends on the key order that Prepare checks. The records at
 * the end tie the JSON keys to the members.
 */
#include "engine/render/animator_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/data/data_error.h"
#include "engine/data/type_registry.h"

namespace eng {
namespace {

// Looks at the last key alone, so this is the latest time only for a list in order of time. A list
// without keys counts as 0 and does not lengthen the clip.
template <class Key>
float LastKeyTime(const std::vector<Key>& keys) {
  return keys.empty() ? 0.0f : keys.back().time;
}

std::string Names(const std::vector<AnimatorState>& states) {
  std::string s;
  for (const AnimatorState& st : states) s += (s.empty() ? "" : ", ") + st.name;
  return s;
}

// Prepare has made sure there is a state before it lists states, but a controller may have no
// parameters, hence "none" in the message.
std::string Names(const std::vector<AnimatorParameter>& params) {
  std::string s;
  for (const AnimatorParameter& p : params) s += (s.empty() ? "" : ", ") + p.name;
  return s.empty() ? "none" : s;
}

class Checker {
 public:
  explicit Checker(const std::string& file) : file_(file) {}
  [[noreturn]] void Fail(const std::string& place, const std::string& expected) const {
    throw DataError(file_, place, "expected " + expected);
  }
  // Equal times are accepted: 0, 0.4, 0.4 passes, while 0, 0.4, 0.2 fails at index 2.
  template <class Key>
  void KeysInOrder(const std::vector<Key>& keys, const std::string& place) const {
    for (size_t i = 0; i < keys.size(); ++i) {
      if (keys[i].time < 0) Fail(place + "/" + std::to_string(i) + "/time", "a time of 0 or more");
      if (i > 0 && keys[i].time < keys[i - 1].time)
        Fail(place + "/" + std::to_string(i) + "/time", "keys in order of time");
    }
  }

 private:
  std::string file_;
};

}  // namespace

float AnimationClip::Length() const {
  // A given length wins even when frames, keys or events run past it. Otherwise the longest part
  // decides: 6 frames at 12 a second last 0.5 s, and an event at 0.7 s stretches the clip to 0.7
  // s.
  if (length > 0) return length;
  float l = 0;
  if (!frames.empty() && frameRate > 0) l = static_cast<float>(frames.size()) / frameRate;
  l = std::max({l, LastKeyTime(position), LastKeyTime(rotation), LastKeyTime(scale), LastKeyTime(color)});
  // Events are not required to be in order of time, so each one is looked at, not just the last.
  for (const AnimationEvent& e : events) l = std::max(l, e.time);
  return l;
}

int AnimationClip::FrameAt(float t) const {
  if (frames.empty()) return -1;
  int n = static_cast<int>(frames.size());
  // The small addition keeps a time that rounding left just below a frame's start from showing the
  // frame before: at 12 frames a second, 2.99999 still counts as frame 3.
  int i = static_cast<int>(std::floor(t * frameRate + 1e-4f));
  // With 4 frames, index 5 shows frame 1 when looping and frame 3 when not. Adding n before the
  // second modulo brings a negative index back into range, -1 becoming 3.
  return loop ? ((i % n) + n) % n : std::clamp(i, 0, n - 1);
}

int AnimatorController::FindState(const std::string& name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return static_cast<int>(i);
  return -1;
}

int AnimatorController::FindParameter(const std::string& name) const {
  for (size_t i = 0; i < parameters.size(); ++i)
    if (parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

void AnimatorController::Prepare() {
  if (prepared_) return;
  Checker check(assetPath());
  // Must hold before anything else, since defaultIndex_ stays 0 when no default state is named and
  // so needs a first state to point at.
  if (states.empty()) check.Fail("/states", "at least one state");
  for (size_t i = 0; i < parameters.size(); ++i) {
    std::string place = "/parameters/" + std::to_string(i) + "/name";
    if (parameters[i].name.empty()) check.Fail(place, "a parameter name");
    // The search returns the first match, so a name at index 0 repeated at index 2 is found at 0,
    // which differs from 2 and shows the duplicate.
    if (FindParameter(parameters[i].name) != static_cast<int>(i))
      check.Fail(place, "unique parameter names; '" + parameters[i].name + "' is used twice");
  }
  for (size_t i = 0; i < states.size(); ++i) {
    const AnimatorState& s = states[i];
    std::string place = "/states/" + std::to_string(i);
    if (s.name.empty() || s.name == AnimatorTransition::kAnyState)
      check.Fail(place + "/name", "a state name other than \"Any\"");
    if (FindState(s.name) != static_cast<int>(i))
      check.Fail(place + "/name", "unique state names; '" + s.name + "' is used twice");
    const AnimationClip& c = s.clip;
    if (!c.frames.empty() && !(c.frameRate > 0)) check.Fail(place + "/clip/frameRate", "a frame rate above 0");
    // The keys are checked before Length is called below, because Length takes the last key of
    // each list as the latest.
    check.KeysInOrder(c.position, place + "/clip/position");
    check.KeysInOrder(c.rotation, place + "/clip/rotation");
    check.KeysInOrder(c.scale, place + "/clip/scale");
    check.KeysInOrder(c.color, place + "/clip/color");
    for (size_t e = 0; e < c.events.size(); ++e)
      if (c.events[e].function.empty())
        check.Fail(place + "/clip/events/" + std::to_string(e) + "/function", "the name of a method to call");
    if (!(c.Length() > 0))
      check.Fail(place + "/clip", "a clip with a length (a length, frames, keys or events)");
  }
  if (!defaultState.empty()) {
    defaultIndex_ = FindState(defaultState);
    if (defaultIndex_ < 0)
      check.Fail("/defaultState", "the name of a state (" + Names(states) + "); '" + defaultState + "' is not one");
  }
  for (size_t i = 0; i < transitions.size(); ++i) {
    AnimatorTransition& t = transitions[i];
    std::string place = "/transitions/" + std::to_string(i);
    // "Any" is tested before the search because both end in -1, and only here is that a valid
    // result. No state can bear the name, as the loop over the states rejects it.
    if (t.from == AnimatorTransition::kAnyState) {
      t.fromIndex = -1;
    } else if ((t.fromIndex = FindState(t.from)) < 0) {
      check.Fail(place + "/from", "the name of a state (" + Names(states) + ") or \"Any\"; '" + t.from + "' is not one");
    }
    if ((t.toIndex = FindState(t.to)) < 0)
      check.Fail(place + "/to", "the name of a state (" + Names(states) + "); '" + t.to + "' is not one");
    if (t.conditions.empty() && !t.hasExitTime)
      check.Fail(place + "/conditions", "conditions or an exit time (a transition without either never waits)");
    for (size_t k = 0; k < t.conditions.size(); ++k) {
      AnimatorCondition& c = t.conditions[k];
      if ((c.parameterIndex = FindParameter(c.parameter)) < 0)
        check.Fail(place + "/conditions/" + std::to_string(k) + "/parameter",
                   "the name of a parameter (" + Names(parameters) + "); '" + c.parameter + "' is not one");
    }
  }
  // Set last, so a controller that failed a check is checked again, and throws again, on the next
  // call.
  prepared_ = true;
}

void FieldCodec<AssetRef<AnimatorController>>::Read(AssetRef<AnimatorController>& out, const Json& j,
                                                    ReadContext& ctx) {
  if (j.is_null()) {
    out = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("the path of an AnimatorController asset under assets/ (a string) or null", j);
  out.path = j.get<std::string>();
  // Preparing here makes a faulty controller fail at the field that names it rather than when it
  // is first played. The reference is emptied before the error is passed on, so no unprepared
  // asset stays in the field.
  try {
    out.asset = Assets::Load<AnimatorController>(out.path);
    out.asset->Prepare();
  } catch (const DataError& e) {
    out = {};
    ctx.FailNamed("a usable animator controller", e);
  }
}

// A path without a loaded asset is written as null, so the path alone does not survive a write.
Json FieldCodec<AssetRef<AnimatorController>>::Write(const AssetRef<AnimatorController>& r) {
  return r.asset ? Json(r.path) : Json(nullptr);
}

SHEEP_RECORD(PositionKey, [](TypeBuilder<PositionKey>& t) {
  t.Field("time", &PositionKey::time);
  t.Field("value", &PositionKey::value);
});
SHEEP_RECORD(RotationKey, [](TypeBuilder<RotationKey>& t) {
  t.Field("time", &RotationKey::time);
  t.Field("value", &RotationKey::value);
});
SHEEP_RECORD(ScaleKey, [](TypeBuilder<ScaleKey>& t) {
  t.Field("time", &ScaleKey::time);
  t.Field("value", &ScaleKey::value);
});
SHEEP_RECORD(ColorKey, [](TypeBuilder<ColorKey>& t) {
  t.Field("time", &ColorKey::time);
  t.Field("value", &ColorKey::value);
});
SHEEP_RECORD(AnimationEvent, [](TypeBuilder<AnimationEvent>& t) {
  t.Field("time", &AnimationEvent::time);
  t.Field("function", &AnimationEvent::function);
  t.Field("argument", &AnimationEvent::argument);
});
SHEEP_RECORD(AnimationClip, [](TypeBuilder<AnimationClip>& t) {
  t.Field("length", &AnimationClip::length);
  t.Field("loop", &AnimationClip::loop);
  t.Field("frameRate", &AnimationClip::frameRate);
  t.Field("frames", &AnimationClip::frames);
  t.Field("position", &AnimationClip::position);
  t.Field("rotation", &AnimationClip::rotation);
  t.Field("scale", &AnimationClip::scale);
  t.Field("color", &AnimationClip::color);
  t.Field("events", &AnimationClip::events);
  t.Field("onEnd", &AnimationClip::onEnd);
});
SHEEP_RECORD(AnimatorState, [](TypeBuilder<AnimatorState>& t) {
  t.Field("name", &AnimatorState::name);
  t.Field("clip", &AnimatorState::clip);
  t.Field("speed", &AnimatorState::speed);
});
SHEEP_RECORD(AnimatorParameter, [](TypeBuilder<AnimatorParameter>& t) {
  t.Field("name", &AnimatorParameter::name);
  t.Field("defaultValue", &AnimatorParameter::defaultValue);
});
// parameterIndex is not a field, since Prepare derives it from the name; the same goes for
// fromIndex and toIndex of a transition.
SHEEP_RECORD(AnimatorCondition, [](TypeBuilder<AnimatorCondition>& t) {
  t.Field("parameter", &AnimatorCondition::parameter);
  t.Field("value", &AnimatorCondition::value);
});
SHEEP_RECORD(AnimatorTransition, [](TypeBuilder<AnimatorTransition>& t) {
  t.Field("from", &AnimatorTransition::from);
  t.Field("to", &AnimatorTransition::to);
  t.Field("conditions", &AnimatorTransition::conditions);
  t.Field("hasExitTime", &AnimatorTransition::hasExitTime);
  t.Field("exitTime", &AnimatorTransition::exitTime);
});
SHEEP_DATA_ASSET(AnimatorController, [](TypeBuilder<AnimatorController>& t) {
  t.Field("parameters", &AnimatorController::parameters);
  t.Field("states", &AnimatorController::states);
  t.Field("transitions", &AnimatorController::transitions);
  t.Field("defaultState", &AnimatorController::defaultState);
});

}  // namespace eng
