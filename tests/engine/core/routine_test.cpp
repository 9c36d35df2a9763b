/*
 * Checks coroutines and delayed method calls that components start and the engine resumes as
 * frames pass. A ticker component records each time one of its routines gets past a wait, and the
 * tests step frames and count the records. Waits follow either scaled game time or real frame
 * time, and a routine ends when it is stopped by name or when its component is disabled or
 * destroyed.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

class Ticker : public Component {
 public:
  std::vector<double> ticks;
  int invoked = 0;
  // Never returns by itself; it runs until it is stopped from outside.
  Routine Every(double seconds) {
    for (;;) {
      co_await Wait(seconds);
      ticks.push_back(Time::time());
    }
  }
  Routine Realtime(double seconds) {
    co_await WaitRealtime(seconds);
    ticks.push_back(-1);
  }
  Routine Frames() {
    ticks.push_back(Time::frameCount());
    co_await NextFrame();
    ticks.push_back(Time::frameCount());
  }
  Routine StopsItself() {
    co_await NextFrame();
    StopCoroutine("self");
    ticks.push_back(1);  // the routine runs on to its next wait, then ends
    co_await NextFrame();
    ticks.push_back(2);
  }
  void Ping() { ++invoked; }
};
SHEEP_COMPONENT(Ticker, [](TypeBuilder<Ticker>& t) { t.Method("Ping", &Ticker::Ping); });

using Routines = EngineTest;

TEST_F(Routines, ScaledWaitsFollowTheTimeScale) {
  Ticker* t = scene().CreateObject("t")->AddComponent<Ticker>();
  t->StartCoroutine("tick", t->Every(0.5));
  // 60 frames make one second, so two ticks. Scale 0 adds none, and 30 frames at scale 2 make
  // another scaled second, so two more.
  Frames(60);
  EXPECT_EQ(t->ticks.size(), 2u);
  Time::timeScale = 0;
  Frames(120);
  EXPECT_EQ(t->ticks.size(), 2u);
  Time::timeScale = 2;
  Frames(30);
  EXPECT_EQ(t->ticks.size(), 4u);
}

TEST_F(Routines, RealtimeWaitIgnoresTheTimeScale) {
  Ticker* t = scene().CreateObject("t")->AddComponent<Ticker>();
  Time::timeScale = 0;
  t->StartCoroutine(t->Realtime(0.5));
  Frames(29);
  EXPECT_TRUE(t->ticks.empty());
  Frames(2);
  EXPECT_EQ(t->ticks.size(), 1u);
}

TEST_F(Routines, NextFrameResumesInTheFollowingFrame) {
  Ticker* t = scene().CreateObject("t")->AddComponent<Ticker>();
  Frames(1);
  // The body runs at once up to its first wait, so the first count is taken before the next frame
  // begins.
  t->StartCoroutine(t->Frames());
  Frames(1);
  ASSERT_EQ(t->ticks.size(), 2u);
  EXPECT_EQ(t->ticks[1] - t->ticks[0], 1);
}

TEST_F(Routines, StopByNameAndOnDisableAndDestroy) {
  GameObject* o = scene().CreateObject("t");
  Ticker* t = o->AddComponent<Ticker>();
  t->StartCoroutine("tick", t->Every(0.1));
  EXPECT_TRUE(t->IsRunning("tick"));
  t->StopCoroutine("tick");
  EXPECT_FALSE(t->IsRunning("tick"));
  Frames(30);
  EXPECT_TRUE(t->ticks.empty());

  t->StartCoroutine("tick", t->Every(0.1));
  // Disabling ends the routine rather than pausing it, so the test starts it afresh each time the
  // component or object is switched on again.
  t->SetEnabled(false);
  EXPECT_FALSE(t->IsRunning("tick"));
  t->SetEnabled(true);
  t->StartCoroutine("tick", t->Every(0.1));
  o->SetActive(false);
  Frames(30);
  EXPECT_TRUE(t->ticks.empty());
  o->SetActive(true);
  t->StartCoroutine("tick", t->Every(0.1));
  Destroy(o);
  Frames(30);
  EXPECT_EQ(engine().routines().RunningCount(), 0u);
}

TEST_F(Routines, ARoutineMayStopItself) {
  Ticker* t = scene().CreateObject("t")->AddComponent<Ticker>();
  t->StartCoroutine("self", t->StopsItself());
  Frames(5);
  // The tick after the stop is recorded, but the routine is never resumed from its next wait, so
  // no 2 follows.
  EXPECT_EQ(t->ticks, (std::vector<double>{1}));
}

TEST_F(Routines, InvokeCallsTheNamedMethodAfterTheDelay) {
  Ticker* t = scene().CreateObject("t")->AddComponent<Ticker>();
  t->Invoke("Ping", 0.25);
  EXPECT_TRUE(t->IsInvoking("Ping"));
  // 0.25 s is 15 frames: 14 fall short, and 16 are safely past it.
  Frames(14);
  EXPECT_EQ(t->invoked, 0);
  Frames(2);
  EXPECT_EQ(t->invoked, 1);
  t->Invoke("Ping", 0.1);
  // Cancelled before any frame runs, so the count stays at 1 although 20 frames cover more than
  // 0.1 s.
  t->CancelInvoke("Ping");
  Frames(20);
  EXPECT_EQ(t->invoked, 1);
}

}  // namespace
