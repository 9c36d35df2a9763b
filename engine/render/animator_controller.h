#pragma once
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/data/data_asset.h"
#include "engine/data/json_value.h"
#include "engine/render/sprite.h"

namespace eng {

// Keys of one animated property at TIME seconds into a clip; values between keys are
// linear, before the first and after the last the nearest key holds.
struct PositionKey {
  static constexpr bool kIsRecord = true;
  float time = 0;
  Vec3 value;
};
struct RotationKey {
  static constexpr bool kIsRecord = true;
  float time = 0;
  float value = 0;  // degrees
};
struct ScaleKey {
  static constexpr bool kIsRecord = true;
  float time = 0;
  Vec2 value{1, 1};
};
struct ColorKey {
  static constexpr bool kIsRecord = true;
  float time = 0;
  Color value;
};

// Calls the registered method FUNCTION, with ARGUMENT when it is not null, on every
// component of the animator's object that has it, when the clip passes TIME.
struct AnimationEvent {
  static constexpr bool kIsRecord = true;
  float time = 0;
  std::string function;
  JsonValue argument;
};

// What a state plays. It changes the sprite of the SpriteRenderer on the animator's
// object through FRAMES at frameRate frames a second, and animates the object's
// local position, rotation and scale and the renderer's colour by keys. Only
// properties with frames or keys are touched.
struct AnimationClip {
  static constexpr bool kIsRecord = true;
  float length = 0;  // seconds; 0: up to the last frame, key or event
  bool loop = true;
  float frameRate = 12;
  std::vector<Sprite> frames;
  std::vector<PositionKey> position;
  std::vector<RotationKey> rotation;
  std::vector<ScaleKey> scale;
  std::vector<ColorKey> color;
  std::vector<AnimationEvent> events;
  // A method called once when a clip that does not loop reaches its end.
  std::string onEnd;

  float Length() const;
  // The frame shown at T seconds (T already within the clip); -1 without frames.
  int FrameAt(float t) const;
};

struct AnimatorState {
  static constexpr bool kIsRecord = true;
  std::string name;
  AnimationClip clip;
  float speed = 1;
};

struct AnimatorParameter {
  static constexpr bool kIsRecord = true;
  std::string name;
  bool defaultValue = false;
};

// Holds when the bool parameter PARAMETER equals VALUE.
struct AnimatorCondition {
  static constexpr bool kIsRecord = true;
  std::string parameter;
  bool value = true;
  int parameterIndex = -1;  // resolved when the controller is prepared
};

// From state FROM ("Any": from whichever state but TO itself) to TO as soon as every
// condition holds and, with hasExitTime, the state has played exitTime of its clip's
// length (1 = its end; above 1 counts further loops).
struct AnimatorTransition {
  static constexpr bool kIsRecord = true;
  static constexpr const char* kAnyState = "Any";
  std::string from;
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;
  int fromIndex = -1, toIndex = -1;  // resolved; -1 for "Any"
};

// An animation state machine, a data asset shared by every Animator that names it:
//   {"type": "AnimatorController", "parameters": [{"name": "turning"}],
//    "defaultState": "Swim",
//    "states": [{"name": "Swim", "clip": {"frames": ["art/a.svg", "art/b.svg"], "frameRate": 8}},
//               {"name": "Turn", "clip": {"loop": false, "length": 0.4, "onEnd": "AfterTurning",
//                                         "scale": [{"time": 0, "value": [1, 1]}, {"time": 0.4, "value": [-1, 1]}]}}],
//    "transitions": [{"from": "Any", "to": "Turn", "conditions": [{"parameter": "turning", "value": true}]},
//                    {"from": "Turn", "to": "Swim", "conditions": [{"parameter": "turning", "value": false}]}]}
// Transitions are instant (no blending). The default state is the first one unless named.
class AnimatorController : public DataAsset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string defaultState;

  int FindState(const std::string& name) const;
  int FindParameter(const std::string& name) const;
  int DefaultStateIndex() const { return defaultIndex_; }

  // Checks names, keys and lengths, and resolves names to indices. Throws DataError
  // naming the asset's file and the place. Done once; later calls return at once.
  void Prepare();

 private:
  bool prepared_ = false;
  int defaultIndex_ = 0;
};

// A controller field: the asset's path, loaded and prepared when the field is read.
template <>
struct FieldCodec<AssetRef<AnimatorController>> : PlainCopy<AssetRef<AnimatorController>> {
  static void Read(AssetRef<AnimatorController>& out, const Json& j, ReadContext& ctx);
  static Json Write(const AssetRef<AnimatorController>& r);
};

}  // namespace eng
