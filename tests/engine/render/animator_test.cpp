/*
 * Drives animators through real scenes and frames and checks states, transitions, keys, events and
 * errors. Most tests load one fish with a sprite renderer, an animator and a receiver, set
 * parameters or call Play, then let frames pass at 60 a second. The controller's clips change the
 * renderer and the transform, and call methods of the receiver by name. AfterTurning closes the
 * circle: the end of the Turn clip calls it, it clears the parameter, and that lets the animator
 * return to Swim.
 */
#include "engine/data/type_registry.h"
#include "engine/render/animator.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/data/data_error.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

// Receives the animation events the way a creature's animation driver does.
class TurnReceiver : public Component {
 public:
  // Counts the calls, so that an event fired twice for one clip end shows up.
  int turned = 0;
  std::vector<std::string> notes;
  void AfterTurning() {
    ++turned;
    // Clearing the parameter is what meets the condition of the transition from Turn to Swim.
    // Without it the fish would stay in Turn after the clip's end.
    GetComponent<Animator>()->SetBool("turning", false);
  }
  void Note(const std::string& text) { notes.push_back(text); }
};
// The controller names its functions as text, so the methods have to be registered under exactly
// these names to be found.
SHEEP_COMPONENT(TurnReceiver, [](TypeBuilder<TurnReceiver>& t) {
  t.Method("AfterTurning", &TurnReceiver::AfterTurning);
  t.Method("Note", &TurnReceiver::Note);
});

// Swim shows two frames at 2 a second, so one loop lasts 1 s with its event at 0.25. Turn plays
// once for 0.5 s and then calls AfterTurning. Swim leaves for Calm only when its parameter is set
// and the clip has played through once. The tests' times depend on these numbers.
constexpr const char* kFishController = R"({"type": "AnimatorController",
  "parameters": [{"name": "turning"}, {"name": "calmSwiming"}],
  "states": [
    {"name": "Swim", "clip": {"frames": ["art/red.svg", "art/blue.svg"], "frameRate": 2,
                              "events": [{"time": 0.25, "function": "Note", "argument": "stroke"}]}},
    {"name": "Turn", "clip": {"loop": false, "length": 0.5, "onEnd": "AfterTurning",
                              "position": [{"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [2, 1]}]}},
    {"name": "Calm", "clip": {"length": 1, "color": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [0, 0, 0]}]}}
  ],
  "transitions": [
    {"from": "Any", "to": "Turn", "conditions": [{"parameter": "turning", "value": true}]},
    {"from": "Turn", "to": "Swim", "conditions": [{"parameter": "turning", "value": false}]},
    {"from": "Swim", "to": "Calm", "conditions": [{"parameter": "calmSwiming"}], "hasExitTime": true, "exitTime": 1}
  ]})";

class Animation : public WorldRender {
 protected:
  // The asset has to be written before the scene is loaded, as the scene refers to it by path.
  Animator* Fish(const std::string& controller = kFishController) {
    WriteAsset("anim/fish.json", controller);
    LoadWorld(R"({"name": "Fish", "components": [{"type": "SpriteRenderer", "sprite": "art/white.svg"},
      {"type": "Animator", "controller": "anim/fish.json"}, {"type": "TurnReceiver"}]})"_json);
    return Find<Animator>("Fish");
  }
  // Rounds to whole frames of 1/60 s; adding 0.5 keeps a product such as 32.999 from losing a
  // frame.
  void Seconds(double s) { engine().RunFrames(static_cast<int>(s * 60 + 0.5), 1.0 / 60.0); }
};

TEST_F(Animation, StartsInTheFirstStateWithItsFirstFrameShown) {
  Animator* a = Fish();
  EXPECT_EQ(a->currentStateName(), "Swim");
  // The scene gave the renderer art/white.svg, so red can only come from the clip.
  EXPECT_EQ(a->GetComponent<SpriteRenderer>()->sprite.path(), "art/red.svg") << "the pose applies on entry";
  EXPECT_FALSE(a->GetBool("turning"));
}

TEST_F(Animation, SpriteFramesFollowTheFrameRateAndLoop) {
  Animator* a = Fish();
  auto* sr = a->GetComponent<SpriteRenderer>();
  // Frames change each half second: 0.4 s is still red, 0.6 s is blue, and 1.1 s has wrapped round
  // to 0.1 s and is red again.
  Seconds(0.4);
  EXPECT_EQ(sr->sprite.path(), "art/red.svg");
  Seconds(0.2);
  EXPECT_EQ(sr->sprite.path(), "art/blue.svg");
  Seconds(0.5);
  EXPECT_EQ(sr->sprite.path(), "art/red.svg") << "back to the first frame after a second";
  EXPECT_TRUE(Near(At(RenderFrame(), 0, 0), kRed)) << "and drawn so";
}

TEST_F(Animation, SetBoolTakesTheTransitionAndTheClipEndCallsTheNamedMethodOnce) {
  Animator* a = Fish();
  auto* receiver = a->GetComponent<TurnReceiver>();
  a->SetBool("turning", true);
  EXPECT_EQ(a->currentStateName(), "Swim") << "transitions wait for the animator's update";
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Turn");
  EXPECT_EQ(a->transform()->localPosition(), (Vec3{0, 0, 0}));
  // Halfway through the 0.5 s clip, between (0, 0) and (2, 1), gives (1, 0.5).
  Seconds(0.25);
  EXPECT_NEAR(a->transform()->localPosition().x, 1, 0.05) << "keys are linear";
  EXPECT_NEAR(a->transform()->localPosition().y, 0.5, 0.03);
  EXPECT_EQ(receiver->turned, 0);
  // 0.55 s in all, just past the clip's end, which fires the event and leaves time for the
  // transition back.
  Seconds(0.3);
  EXPECT_EQ(receiver->turned, 1);
  EXPECT_EQ(a->currentStateName(), "Swim") << "the event cleared the bool, so the machine went back";
  EXPECT_EQ(a->transform()->localPosition(), (Vec3{2, 1, 0})) << "the last pose stays; Swim does not move";
  // Another second in Swim shows that the end event doesn't fire again later.
  Seconds(1);
  EXPECT_EQ(receiver->turned, 1);
}

TEST_F(Animation, AnyStateTransitionsDoNotRestartTheirOwnTarget) {
  Animator* a = Fish();
  a->SetBool("turning", true);
  Frames(1);
  // Stays short of the clip's 0.5 s, so the parameter is still true and the condition of the
  // transition from Any holds in every frame. If it were taken again, the state's time would go
  // back to the start.
  Seconds(0.2);
  float t = a->stateTime();
  Frames(1);
  EXPECT_GT(a->stateTime(), t) << "a held condition leaves Turn running";
}

TEST_F(Animation, ExitTimeWaitsForTheClipAndEventsCarryTheirArgumentEveryLoop) {
  Animator* a = Fish();
  auto* receiver = a->GetComponent<TurnReceiver>();
  // The condition holds from the start, so only the exit time keeps the fish in Swim until 1 s has
  // passed.
  a->SetBool("calmSwiming", true);
  Seconds(0.5);
  EXPECT_EQ(a->currentStateName(), "Swim") << "exit time 1: the whole one-second clip";
  EXPECT_EQ(receiver->notes, (std::vector<std::string>{"stroke"}));
  Seconds(0.55);
  EXPECT_EQ(a->currentStateName(), "Calm");
  EXPECT_LT(a->normalizedTime(), 0.1) << "a new state starts at its beginning";

  a->Play("Swim");
  // Must be cleared, or Swim would leave for Calm after one loop and the second note would never
  // come.
  a->SetBool("calmSwiming", false);
  receiver->notes.clear();
  // Two loops and a little more: the third note would be due at 2.25 s.
  Seconds(2.1);
  EXPECT_EQ(receiver->notes.size(), 2u) << "at 0.25 and 1.25";
}

TEST_F(Animation, ColourKeysTintTheRendererAndPlayJumpsToAState) {
  Animator* a = Fish();
  a->Play("Calm");
  EXPECT_EQ(a->currentStateName(), "Calm");
  // Half of the one-second fade from white to black, so the channels should be near 0.5.
  Seconds(0.5);
  Color c = a->GetComponent<SpriteRenderer>()->color;
  EXPECT_NEAR(c.r, 0.5, 0.03);
  EXPECT_NEAR(c.g, 0.5, 0.03);

  LogCapture log;
  // Unknown names must not stop anything: Play leaves the state as it was, and the parameter is
  // set twice to see that its warning comes only once.
  a->Play("Fly");
  a->SetBool("flying", true);
  a->SetBool("flying", true);
  EXPECT_EQ(a->currentStateName(), "Calm");
  EXPECT_EQ(log.Count(LogLevel::Warning, "no state 'Fly'"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning, "no parameter 'flying'"), 1) << "logged once per name";
}

TEST_F(Animation, EveryAnimatorKeepsItsOwnParametersAndState) {
  WriteAsset("anim/fish.json", kFishController);
  // Both animators use the same controller asset, so a parameter or state kept in the asset would
  // show up in B as well.
  LoadWorld(R"([{"name": "A", "components": [{"type": "Animator", "controller": "anim/fish.json"}, {"type": "TurnReceiver"}]},
    {"name": "B", "components": [{"type": "Animator", "controller": "anim/fish.json"}, {"type": "TurnReceiver"}]}])"_json);
  auto* a = Find<Animator>("A");
  auto* b = Find<Animator>("B");
  a->SetBool("turning", true);
  Frames(1);
  EXPECT_EQ(a->currentStateName(), "Turn");
  EXPECT_EQ(b->currentStateName(), "Swim");
  EXPECT_FALSE(b->GetBool("turning"));
}

TEST_F(Animation, AnEventWithoutAReceiverIsLogged) {
  WriteAsset("anim/fish.json", kFishController);
  LoadWorld(R"({"name": "Lonely", "components": [{"type": "Animator", "controller": "anim/fish.json"}]})"_json);
  LogCapture log;
  // Just past the Note event at 0.25 s, and well before the next loop could log it again.
  Seconds(0.3);
  EXPECT_EQ(log.Count(LogLevel::Warning, "'Note' has no receiver on Lonely"), 1);
}

TEST_F(Animation, ABadControllerFailsTheSceneNamingBothFilesAndThePlace) {
  struct Case {
    const char* controller;
    const char* place;
    const char* expected;
  };
  // A case gives a controller with one mistake, the place inside that controller, and a part of
  // the reason. In order: an unknown target state, an unknown parameter, a clip with no length, a
  // missing image, a repeated state name, and keys going back in time from 0.5 to 0.2.
  const Case cases[] = {
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"length": 1}}],
          "transitions": [{"from": "A", "to": "B", "hasExitTime": true}]})",
       "/transitions/0/to", "'B' is not one"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"length": 1}}],
          "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "go"}]}]})",
       "/transitions/0/conditions/0/parameter", "'go' is not one"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {}}]})", "/states/0/clip", "a length"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"frames": ["art/gone.svg"]}}]})",
       "/states/0/clip/frames/0", "art/gone.svg"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"length": 1}}, {"name": "A", "clip": {"length": 1}}]})",
       "/states/1/name", "used twice"},
      {R"({"type": "AnimatorController", "states": [{"name": "A", "clip": {"length": 1,
          "scale": [{"time": 0.5}, {"time": 0.2}]}}]})",
       "/states/0/clip/scale/1/time", "in order of time"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    Assets::UnloadAll();
    // A name of its own for each case's file lets the message be checked for the right asset. The
    // first, anim/bad0.json, is used again after the loop.
    std::string asset = "anim/bad" + std::to_string(n++) + ".json";
    WriteAsset(asset, c.controller);
    WriteJson("scenes/Bad.json", scene_json::Scene(scene_json::Json{{"components", scene_json::Json::array({
                                                    {{"type", "Animator"}, {"controller", asset}}})}}));
    try {
      engine().LoadSceneNow("Bad");
      // Reached only if nothing was thrown; without it a controller accepted by mistake would pass
      // the test unnoticed.
      ADD_FAILURE() << "the scene loaded";
    } catch (const DataError& e) {
      std::string m = e.what();
      EXPECT_NE(m.find("scenes/Bad.json"), std::string::npos) << m;
      // The message has to lead from the scene file and the component's field to the controller
      // file, the place in it and the reason, so that the mistake can be found from the text
      // alone.
      EXPECT_NE(m.find("/objects/0/components/0/controller"), std::string::npos) << m;
      EXPECT_NE(m.find(asset), std::string::npos) << m;
      EXPECT_NE(m.find(c.place), std::string::npos) << m;
      EXPECT_NE(m.find(c.expected), std::string::npos) << m;
    }
  }

  // Handed over by code, a bad controller is reported and the animator stays idle.
  LoadWorld(R"({"name": "Coded", "components": [{"type": "Animator"}]})"_json);
  auto* a = Find<Animator>("Coded");
  // The same broken transition to 'B' as in the first case, but set on a running animator, where
  // no scene load is there to fail.
  a->controller = {Assets::Load<AnimatorController>("anim/bad0.json"), "anim/bad0.json"};
  LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count(LogLevel::Error, "anim/bad0.json"), 1);
  EXPECT_EQ(a->currentStateName(), "");
  // The animator lets go of a controller it can't use, which leaves it without a state.
  EXPECT_FALSE(a->controller);
}

}  // namespace
