// Built as the played game is: with assertions off. The checks must still hold.
#ifndef NDEBUG
#define NDEBUG
#endif
#include <cassert>

#include <gtest/gtest.h>

#include "engine/core/check.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/data_asset.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/render/line_renderer.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Counts calls to a method registered by name, so that Invoke can be tried with a right and a
// wrong name.
class Invokable : public Component {
 public:
  void Ring() { ++rings; }
  int rings = 0;
};
SHEEP_COMPONENT(Invokable, [](TypeBuilder<Invokable>& t) { t.Method("Ring", &Invokable::Ring); });

// Returns -1 through the check when ok is false, otherwise 1. Every caller shares the one check
// inside, which matters because a failure is logged once per place.
int Guarded(bool ok) {
  SHEEP_CHECK_OR_RETURN(ok, "a guarded call went wrong", -1);
  return 1;
}

class Checks : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // In this style each death test starts the test program again and runs this test afresh up to
    // the dying statement, instead of merely forking a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(Checks, AnEmptyHandleStopsTheProgramWithItsPlaceEvenWithAssertionsOff) {
  assert(false && "assertions are compiled out here");
  GameObject* o = scene().CreateObject("Gone");
  Ref<GameObject> ref = o;
  engine().Destroy(o);
  // Destruction waits for the end of the frame, so the handle empties only after a frame has run.
  Frames(1);
  ASSERT_FALSE(ref);
  EXPECT_DEATH(ref->name = "x", "ref\\.h:[0-9]+: check failed \\(p\\): dereferenced an empty Ref");
  Ref<Transform> never;
  EXPECT_DEATH(never->SetLocalAngle(1), "dereferenced an empty Ref");
  AssetRef<DataAsset> noAsset;
  // A path with nothing loaded behind it. The message quotes the path, which tells which asset was
  // wanted.
  noAsset.path = "data/none.json";
  EXPECT_DEATH(noAsset->assetPath(), "empty AssetRef \\(\"data/none.json\"\\)");
}

// These misuses were assertions, gone from the played game: each must stop it with its place.
TEST_F(Checks, MisusesOfTheEngineStopTheProgramEvenWithAssertionsOff) {
  GameObject* o = scene().CreateObject("Lamp");
  // The fixture already holds an engine, so a second one must be refused.
  EXPECT_DEATH(std::make_unique<Engine>(), "engine\\.cpp:[0-9]+: check failed .*only one Engine at a time");
  EXPECT_DEATH(engine().Destroy(o->transform()), "engine\\.cpp:[0-9]+: check failed .*a Transform goes only with its object");
  EXPECT_DEATH(scene().EndBuild(nullptr), "scene\\.cpp:[0-9]+: check failed .*EndBuild without BeginBuild");
  EXPECT_DEATH(EventBus::Subscribe("Anything", nullptr), "event_bus\\.cpp:[0-9]+: check failed .*subscribe with a callback");
  GameObject* child = scene().CreateObject("Wick");
  child->transform()->SetParent(o->transform(), true);
  // Wick already hangs under Lamp, so putting Lamp under Wick would close a loop in the tree.
  EXPECT_DEATH(o->transform()->SetParent(child->transform(), true), "transform\\.cpp:[0-9]+: check failed .*its own ancestor");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  // Two points have the indices 0 and 1, so 2 is the first one out of range.
  EXPECT_DEATH(line->SetPosition(2, {}), "line_renderer\\.cpp:[0-9]+: check failed .*line point index out of range");
}

TEST_F(Checks, ARecoverableMisuseLogsOnceAndReturns) {
  LogCapture log;
  EXPECT_EQ(Guarded(false), -1);
  // The second failure still returns -1; it is just the logging that is held back.
  EXPECT_EQ(Guarded(false), -1);
  EXPECT_EQ(Guarded(true), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "check_test.cpp:"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "a guarded call went wrong"), 1);
}

TEST_F(Checks, InvokeOfAnUnknownMethodLogsOnceAndSchedulesNothing) {
  LogCapture log;
  auto* c = scene().CreateObject("Bell")->AddComponent<Invokable>();
  Frames(1);
  // A misspelt name on purpose. Both calls fail but log one error between them, and the correct
  // call after them still goes through.
  c->Invoke("Rign", 0);
  c->Invoke("Rign", 0);
  c->Invoke("Ring", 0);
  EXPECT_FALSE(c->IsInvoking("Rign"));
  Frames(1);
  EXPECT_EQ(c->rings, 1);
  EXPECT_EQ(log.Count(LogLevel::Error, "Invoke(\"Rign\") on Bell: Invokable registers no such method"), 1);
}

TEST_F(Checks, AResetOfTheProcessLogsAMisuseAgain) {
  engine_.reset();
  LogCapture log;
  Guarded(false);
  // Forgets which misuses were already logged, so the same check logs a second time; without it
  // the count would stay at 1. The engine is taken down before the reset and built again
  // afterwards.
  ProcessState::ResetAll();
  Guarded(false);
  EXPECT_EQ(log.Count(LogLevel::Error, "a guarded call went wrong"), 2);
  engine_ = std::make_unique<Engine>();
}

}  // namespace
