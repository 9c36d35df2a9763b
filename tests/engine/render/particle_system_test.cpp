/*
 * Checks a particle system's life from emission to drawing: how many particles exist at a given
 * time, how play, pause, stop and clear change that, where the particles move and how they look.
 * Each test builds a scene from JSON fields, advances the engine by frames and then reads the
 * counts, positions or pixels. Nothing is emitted until a frame runs, so the tests step at least
 * once after loading or playing. Expected counts follow from rate, bursts and lifetime at 60
 * frames a second.
 */
#include "engine/render/particle_system.h"

#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/data/data_error.h"
#include "engine/render/world_render_fixture.h"

using namespace eng;
using namespace render_test;

namespace {

class Particles : public WorldRender {
 protected:
  // One system named "Fx" with FIELDS, on an object with OBJECTKEYS (a position, a rotation).
  ParticleSystem* Effect(const scene_json::Json& fields, const scene_json::Json& objectKeys = scene_json::Json::object()) {
    // Object keys are merged in first, then the fields go into the ParticleSystem component. Every
    // call loads a new world, so use the returned pointer only until the next call.
    scene_json::Json fx = scene_json::With(R"({"name": "Fx", "components": [{"type": "ParticleSystem"}]})"_json, objectKeys);
    LoadWorld(scene_json::WithComponent(fx, "ParticleSystem", fields));
    return Find<ParticleSystem>("Fx");
  }
  // Adding 0.5 rounds to the nearest frame, where the cast alone would drop a frame whenever the
  // product lands just under a whole number. For example 0.45 s gives 27.5, cut to 27 frames.
  void Seconds(double s) { engine().RunFrames(static_cast<int>(s * 60 + 0.5), 1.0 / 60.0); }
};

TEST_F(Particles, BurstsEmitTheirCountUpToTheCap) {
  ParticleSystem* ps = Effect(R"({"rateOverTime": 0, "startLifetime": 3, "bursts": [{"time": 0, "count": 30}, {"time": 0.5, "count": 5}]})"_json);
  EXPECT_TRUE(ps->isPlaying()) << "plays on awake";
  EXPECT_EQ(ps->particleCount(), 0) << "nothing before the first frame";
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 30);
  // Still short of the second burst at 0.5 s; the next 0.1 s passes it. The lifetime of 3 s keeps
  // the first 30 alive for the sum.
  Seconds(0.45);
  EXPECT_EQ(ps->particleCount(), 30);
  Seconds(0.1);
  EXPECT_EQ(ps->particleCount(), 35);

  ps = Effect(R"({"rateOverTime": 0, "maxParticles": 20, "bursts": [{"time": 0, "count": 30}]})"_json);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 20);
}

TEST_F(Particles, RateOverTimeEmitsEvenlyAndLoopingRepeatsTheBursts) {
  ParticleSystem* ps = Effect(R"({"rateOverTime": 30, "startLifetime": 10, "duration": 1, "bursts": [{"time": 0, "count": 4}]})"_json);
  Seconds(0.5);
  // 30 a second for 0.5 s is 15, plus the burst of 4. At 1.5 s it is 45 plus two bursts, 53, and
  // with a lifetime of 10 s none has died.
  EXPECT_NEAR(ps->particleCount(), 19, 1);
  Seconds(1.0);
  EXPECT_NEAR(ps->particleCount(), 53, 1) << "the second cycle bursts again";
  EXPECT_TRUE(ps->isEmitting());
}

TEST_F(Particles, LifetimeEndsParticlesAndANonLoopingRunEndsWithTheLastOne) {
  ParticleSystem* ps = Effect(R"({"loop": false, "duration": 0.2, "rateOverTime": 0, "startLifetime": 0.5,
    "bursts": [{"time": 0, "count": 10}]})"_json);
  Seconds(0.3);
  EXPECT_EQ(ps->particleCount(), 10);
  EXPECT_FALSE(ps->isEmitting()) << "the cycle is over";
  EXPECT_TRUE(ps->isPlaying()) << "until its particles are gone";
  // That makes 0.55 s in all, past the 0.5 s lifetime of particles born in the first frame.
  Seconds(0.25);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_TRUE(ps->isStopped());
  EXPECT_FALSE(ps->IsAlive());

  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 10) << "Play after the end starts a new run";
}

TEST_F(Particles, AOneOffEffectRemovesItsObjectOncePlayedOut) {
  // A Ref turns false once its object is destroyed, which a plain pointer could not show.
  Ref<ParticleSystem> ps = Effect(R"({"loop": false, "duration": 0.2, "rateOverTime": 0, "startLifetime": 0.5,
    "destroyWhenDone": true, "bursts": [{"time": 0, "count": 4}]})"_json);
  Seconds(0.4);
  EXPECT_TRUE(ps) << "its particles still live";
  Seconds(0.3);
  EXPECT_FALSE(ps);
}

TEST_F(Particles, StopLetsLiveParticlesFinishAndStopAndClearRemovesThem) {
  ParticleSystem* ps = Effect(R"({"rateOverTime": 100, "startLifetime": 1})"_json);
  Seconds(0.5);
  int live = ps->particleCount();
  EXPECT_NEAR(live, 50, 1);
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FALSE(ps->isEmitting());
  EXPECT_TRUE(ps->IsAlive());
  // Now 1.2 s after the start, particles born before 0.2 s have passed their 1 s lifetime, while
  // those born between 0.2 s and the stop at 0.5 s remain. Another 0.4 s reaches 1.6 s, beyond the
  // last death at 1.5 s.
  Seconds(0.7);
  EXPECT_LT(ps->particleCount(), live) << "no new ones, and the oldest die";
  EXPECT_GT(ps->particleCount(), 0);
  Seconds(0.4);
  EXPECT_EQ(ps->particleCount(), 0);

  ps->Play();
  Seconds(0.5);
  EXPECT_GT(ps->particleCount(), 0);
  ps->StopAndClear();
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isStopped());
}

TEST_F(Particles, PauseFreezesEverythingUntilPlayAndSoDoesTimeScaleZero) {
  ParticleSystem* ps = Effect(R"({"rateOverTime": 20, "startLifetime": 5, "startSpeed": 2})"_json);
  Seconds(0.5);
  ps->Pause();
  EXPECT_TRUE(ps->isPaused());
  EXPECT_FALSE(ps->isPlaying());
  // A copy, so that later frames cannot change what the positions are compared with.
  std::vector<ParticleSystem::Particle> before = ps->particles();
  float pausedAt = ps->time();
  Seconds(1);
  ASSERT_EQ(ps->particleCount(), static_cast<int>(before.size()));
  EXPECT_EQ(ps->particles()[0].position, before[0].position);
  EXPECT_EQ(ps->time(), pausedAt);

  ps->Play();
  Frames(1);
  EXPECT_NE(ps->particles()[0].position, before[0].position);
  EXPECT_GT(ps->time(), pausedAt) << "resumed, not restarted";

  Time::timeScale = 0;
  before = ps->particles();
  // Frames still run at time scale 0, but they neither emit nor move anything.
  Seconds(0.5);
  EXPECT_EQ(ps->particles().size(), before.size());
  EXPECT_EQ(ps->particles().back().position, before.back().position);
}

// A system with nothing to move costs no frame calls; every way back to moving particles
// brings them back.
TEST_F(Particles, StoppedWhilePausedOrEmittedWhileStoppedTheParticlesMoveOn) {
  ParticleSystem* ps = Effect(R"({"rateOverTime": 20, "startLifetime": 0.5, "startSpeed": 2})"_json);
  Seconds(0.3);
  ps->Pause();
  Seconds(0.2);
  std::vector<ParticleSystem::Particle> before = ps->particles();
  ASSERT_FALSE(before.empty());
  ps->Stop();
  Frames(1);
  EXPECT_NE(ps->particles().back().position, before.back().position) << "stopped, they move on";
  Seconds(0.6);
  EXPECT_EQ(ps->particleCount(), 0) << "and die";

  Seconds(0.5);  // stopped with nothing left
  // Emit works without Play: the three particles appear at once and move on the next frame,
  // although the system stays stopped.
  ps->Emit(3);
  before = ps->particles();
  Frames(1);
  ASSERT_EQ(ps->particleCount(), 3);
  EXPECT_NE(ps->particles()[0].position, before[0].position);
  ps->Play();
  // The three emitted by hand are younger than their 0.5 s lifetime, so they still count beside
  // about 6 new ones (20 a second for 0.3 s).
  Seconds(0.3);
  EXPECT_GT(ps->particleCount(), 3) << "played again, it emits";
}

TEST_F(Particles, PausedBeforeItPlaysItStartsFromTheBeginningOnPlay) {
  ParticleSystem* ps = Effect(R"({"playOnAwake": false, "rateOverTime": 0, "bursts": [{"time": 0, "count": 6}]})"_json);
  ps->Pause();
  Seconds(0.5);
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
  ps->Play();
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 6);
}

TEST_F(Particles, TheSameSeedGivesTheSameParticlesAndOthersDiffer) {
  auto run = [&](int seed) {
    ParticleSystem* ps = Effect(scene_json::With(
        R"({"rateOverTime": 40, "startSpeed": [1, 3], "startLifetime": [1, 2], "angle": 60})"_json, {{"seed", seed}}));
    Seconds(0.5);
    // Returned by value, because the next run replaces the world this system lives in.
    return ps->particles();
  };
  auto a = run(7), b = run(7), c = run(8);
  ASSERT_EQ(a.size(), b.size());
  ASSERT_FALSE(a.empty());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].position, b[i].position);
    EXPECT_EQ(a[i].lifetime, b[i].lifetime);
  }
  // The seed changes directions, speeds and lifetimes but not the number emitted, and the shortest
  // lifetime of 1 s outlasts the run, so the sizes must match.
  ASSERT_EQ(a.size(), c.size());
  EXPECT_NE(a[0].position, c[0].position);

  // A replay from the stopped state repeats the run.
  ParticleSystem* ps = Find<ParticleSystem>("Fx");
  // The loaded world is still that of the last run, seed 8, so the replay is compared with c.
  // Clearing first matters, as leftover particles would add to the count.
  ps->StopAndClear();
  ps->Play();
  Seconds(0.5);
  ASSERT_EQ(ps->particles().size(), c.size());
  EXPECT_EQ(ps->particles()[3].position, c[3].position);
}

TEST_F(Particles, ParticlesLeaveAlongTheTurnedUpAxisAndFallWithGravity) {
  // Turned a quarter to the left, the up axis points along world -x: a submarine's stream behind it.
  ParticleSystem* ps = Effect(R"({"rateOverTime": 0, "angle": 0, "startSpeed": 2, "bursts": [{"time": 0, "count": 1}],
    "simulationSpace": "World"})"_json, R"({"position": [1, 1], "rotation": 90})"_json);
  Seconds(0.5);
  ASSERT_EQ(ps->particleCount(), 1);
  Vec2 p = ps->WorldPosition(ps->particles()[0]);
  // A speed of 2 for 0.5 s covers 1 unit, so the particle goes from x = 1 to 0 while y stays at 1.
  EXPECT_NEAR(p.x, 1 - 2 * 0.5, 0.02);
  EXPECT_NEAR(p.y, 1, 1e-4);

  ps = Effect(R"({"rateOverTime": 0, "startSpeed": 0, "gravityModifier": 1, "bursts": [{"time": 0, "count": 1}]})"_json,
              R"({"rotation": 180})"_json);
  Seconds(0.5);
  p = ps->WorldPosition(ps->particles()[0]);
  // Half of 9.81 times 0.5 squared is a fall of about 1.23 units; the tolerance leaves room for
  // motion taken in frame steps.
  EXPECT_NEAR(p.y, -0.5 * 9.81 * 0.25, 0.1) << "down in the world even for a system upside down in local space";
  EXPECT_NEAR(p.x, 0, 1e-4);
}

TEST_F(Particles, WorldParticlesStayBehindAMovingEmitterWhileLocalOnesFollow) {
  for (const char* space : {"World", "Local"}) {
    SCOPED_TRACE(space);
    ParticleSystem* ps = Effect(scene_json::With(R"({"rateOverTime": 0, "startSpeed": 0, "bursts": [{"time": 0, "count": 1}]})"_json,
                                                 {{"simulationSpace", space}}));
    // The burst has to fire at the origin before the emitter moves, or both spaces would give x =
    // 4.
    Frames(1);
    ps->transform()->SetPosition({4, 0, 0});
    Frames(1);
    Vec2 p = ps->WorldPosition(ps->particles()[0]);
    EXPECT_NEAR(p.x, std::string(space) == "World" ? 0 : 4, 1e-4);
  }
}

TEST_F(Particles, AnEffectPlaysAndStopsWithItsChildSystemsAndReplaysWhenShownAgain) {
  LoadWorld(R"({"name": "Boom", "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 0,
      "bursts": [{"time": 0, "count": 3}]}],
    "children": [{"name": "Smoke", "components": [{"type": "ParticleSystem", "playOnAwake": false, "rateOverTime": 10}]}]})"_json);
  auto* boom = Find<ParticleSystem>("Boom");
  auto* smoke = scene().Find("Boom/Smoke")->GetComponent<ParticleSystem>();
  // Neither system plays on awake, so the half second shows that the child starts through its
  // parent's Play alone.
  Seconds(0.5);
  EXPECT_EQ(boom->particleCount() + smoke->particleCount(), 0);
  boom->Play();
  EXPECT_TRUE(smoke->isPlaying());
  Seconds(0.5);
  EXPECT_EQ(boom->particleCount(), 3);
  EXPECT_GT(smoke->particleCount(), 0);
  boom->Stop();
  EXPECT_FALSE(smoke->isEmitting());
  boom->Clear();
  EXPECT_EQ(smoke->particleCount(), 0);

  // Shown again, a play-on-awake effect starts over.
  ParticleSystem* ps = Effect(R"({"rateOverTime": 0, "startLifetime": 10, "bursts": [{"time": 0, "count": 2}]})"_json);
  Frames(1);
  ps->gameObject()->SetActive(false);
  // With a lifetime of 10 s the particles cannot have died of age: hiding the object removed them.
  EXPECT_EQ(ps->particleCount(), 0);
  ps->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(ps->particleCount(), 2);
}

TEST_F(Particles, CirclesAndSpritesAreDrawnAtTheirSizeAndColour) {
  // Equal start and end colours keep the colour the same at any age, so the pixel test does not
  // depend on timing. The radius is 0.5, which puts the right edge at x = 2.5, between the two
  // samples.
  Effect(R"({"rateOverTime": 0, "startSpeed": 0, "startSize": 1, "startColor": [1, 0, 0], "endColor": [1, 0, 0],
    "bursts": [{"time": 0, "count": 1}]})"_json, R"({"position": [2, 0]})"_json);
  PixelBuffer p = RenderFrame();
  EXPECT_TRUE(Near(At(p, 2, 0), kRed));
  EXPECT_TRUE(Near(At(p, 2.4f, 0), kRed));
  EXPECT_TRUE(Near(At(p, 2.6f, 0), kBlack)) << "a diameter of one unit";

  Effect(R"({"rateOverTime": 0, "startSpeed": 0, "startSize": 2, "sprite": "art/white.svg", "startColor": [0, 0, 1],
    "endColor": [0, 0, 1], "bursts": [{"time": 0, "count": 1}]})"_json);
  p = RenderFrame();
  // This corner is about 1.27 units from the centre, outside a circle of radius 1, so blue here
  // means the square sprite was drawn.
  EXPECT_TRUE(Near(At(p, 0.9f, 0.9f), kBlue));
  EXPECT_TRUE(Near(At(p, 1.1f, 0), kBlack));
}

TEST_F(Particles, BadFieldsFailTheLoad) {
  // In turn: a range with its minimum above its maximum, an unknown shape, a sprite file that does
  // not exist and a misspelt key inside a burst. All four are valid JSON, so the load has to
  // reject them for their content.
  const char* bad[] = {R"({"startLifetime": [2, 1]})", R"({"shape": "Sphere"})", R"({"sprite": "art/none.svg"})",
                       R"({"bursts": [{"time": 0, "cnt": 1}]})"};
  for (const char* f : bad) {
    SCOPED_TRACE(f);
    WriteJson("scenes/Bad.json", scene_json::Scene(scene_json::WithComponent(
                                     R"({"components": [{"type": "ParticleSystem"}]})"_json, "ParticleSystem",
                                     scene_json::Json::parse(f))));
    EXPECT_THROW(engine().LoadSceneNow("Bad"), DataError);
  }
}

}  // namespace
