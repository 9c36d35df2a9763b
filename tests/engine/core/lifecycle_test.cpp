/*
 * Pins down when the engine calls component hooks and when objects come to life, switch off and go
 * away. A probe component writes its hook calls to a shared journal, and the tests compare that
 * journal after creating, stepping, switching or destroying objects. Destruction is put off to the
 * end of a frame, so tests step at least one frame before they look for its effects. Further tests
 * cover transforms and copying of objects.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Shared by all probes and not emptied between tests, so each test that reads it clears it first.
std::vector<std::string> journal;

// Logs each hook under its label. The frame hooks are logged the first time only, which keeps the
// journal short however many frames run, while the counters go on counting.
class Probe : public Component {
 public:
  std::string label = "p";
  void Awake() override { journal.push_back(label + ".Awake"); }
  void OnEnable() override { journal.push_back(label + ".OnEnable"); }
  void Start() override { journal.push_back(label + ".Start"); }
  void FixedUpdate() override { ++fixedCount; if (fixedCount == 1) journal.push_back(label + ".FixedUpdate"); }
  void Update() override { ++updateCount; if (updateCount == 1) journal.push_back(label + ".Update"); }
  // Logs only in the frame of the first Update, which also shows that Update came before it.
  void LateUpdate() override { if (updateCount == 1 && !lateSeen) { lateSeen = true; journal.push_back(label + ".LateUpdate"); } }
  void OnDisable() override { journal.push_back(label + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(label + ".OnDestroy"); }
  int fixedCount = 0, updateCount = 0;
  bool lateSeen = false;
};
SHEEP_COMPONENT(Probe, [](TypeBuilder<Probe>& t) { t.Field("label", &Probe::label); });

class Quiet : public Component {};
SHEEP_COMPONENT(Quiet, nullptr);

using Lifecycle = EngineTest;

TEST_F(Lifecycle, OrderFromCreationToDestruction) {
  journal.clear();
  GameObject* o = scene().CreateObject("thing");
  o->AddComponent<Probe>();
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Frames(2);  // two frames of 1/60 s make one 0.02 s step
  // FixedUpdate comes last here because the first frame's 0.0167 s is less than one step. The
  // second frame brings the total to 0.0333 s, enough for one.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                               "p.FixedUpdate"}));
  journal.clear();
  // The handle notices the destruction; the raw pointer o would dangle after the frame.
  Ref<GameObject> ref(o);
  Destroy(o);
  EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
  EXPECT_TRUE(journal.empty());
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable", "p.OnDestroy"}));
  EXPECT_EQ(scene().Find("thing"), nullptr);
}

TEST_F(Lifecycle, StartRunsBeforeTheFirstFixedStep) {
  journal.clear();
  GameObject* o = scene().CreateObject("thing");
  Probe* p = o->AddComponent<Probe>();
  // 0.05 s holds two steps of 0.02 s, with 0.01 s left over.
  engine().Frame(0.05);  // two fixed steps in the first frame
  EXPECT_EQ(p->fixedCount, 2);
  ASSERT_GE(journal.size(), 4u);
  // Entries 0 and 1 are Awake and OnEnable, logged when the component was added.
  EXPECT_EQ(journal[2], "p.Start");
  EXPECT_EQ(journal[3], "p.FixedUpdate");
}

TEST_F(Lifecycle, HandlesOfComponentsAndChildrenEmptyAfterDestroy) {
  GameObject* parent = scene().CreateObject("parent");
  GameObject* child = scene().CreateObject("child", parent->transform());
  Ref<Probe> probe(child->AddComponent<Probe>());
  Ref<Transform> childTransform(child->transform());
  // Only the parent is destroyed; the child, its component and its transform have to go with it.
  Destroy(parent);
  Frames(1);
  EXPECT_FALSE(probe);
  EXPECT_FALSE(childTransform);
  EXPECT_EQ(probe.Get(), nullptr);
  EXPECT_EQ(scene().ObjectCount(), 0u);
}

TEST_F(Lifecycle, DelayedDestroyWaitsForScaledTime) {
  GameObject* o = scene().CreateObject("later");
  Ref<GameObject> ref(o);
  Destroy(o, 0.5);
  // 29 frames make about 0.483 s of the 0.5 s delay. The 100 frames at time scale 0 add nothing,
  // and the last two bring it to about 0.517 s.
  Frames(29);
  EXPECT_TRUE(ref);
  Time::timeScale = 0;
  Frames(100);
  EXPECT_TRUE(ref) << "time scale 0 stops the clock";
  Time::timeScale = 1;
  Frames(2);
  EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, SetActiveSwitchesChildrenAndFinds) {
  journal.clear();
  GameObject* parent = scene().CreateObject("parent");
  parent->tag = "Player";
  GameObject* child = scene().CreateObject("child", parent->transform());
  // The label is set after AddComponent has already run Awake and OnEnable, so those two were
  // logged as "p". The journal is cleared again to drop them.
  child->AddComponent<Probe>()->label = "c";
  journal.clear();
  parent->SetActive(false);
  EXPECT_EQ(journal, (std::vector<std::string>{"c.OnDisable"}));
  EXPECT_EQ(scene().Find("child"), nullptr);
  EXPECT_EQ(scene().FindWithTag("Player"), nullptr);
  // The child keeps its own active flag; it is off only because its parent is. That is why
  // switching the parent back on is enough to revive it.
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  Frames(3);
  EXPECT_EQ(child->GetComponent<Probe>()->updateCount, 0);
  parent->SetActive(true);
  EXPECT_EQ(journal.back(), "c.OnEnable");
  EXPECT_EQ(scene().Find("parent/child"), child);
  Frames(1);
  EXPECT_EQ(child->GetComponent<Probe>()->updateCount, 1);
}

TEST_F(Lifecycle, InactiveObjectWakesOnlyWhenActivated) {
  journal.clear();
  GameObject* o = scene().CreateObject("sleeper");
  o->SetActive(false);
  o->AddComponent<Probe>();
  // Even Awake waits until the object is first activated.
  EXPECT_TRUE(journal.empty());
  o->SetActive(true);
  EXPECT_EQ(journal, (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
  Destroy(o);
  Frames(1);
  EXPECT_EQ(journal.back(), "p.OnDestroy");
}

TEST_F(Lifecycle, DisabledComponentGetsNoFrameHooks) {
  Probe* p = scene().CreateObject("o")->AddComponent<Probe>();
  // Awake and OnEnable have already run here, but no frame has, so the counters start from zero.
  p->SetEnabled(false);
  Frames(5);
  EXPECT_EQ(p->updateCount, 0);
  EXPECT_EQ(p->fixedCount, 0);
  p->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(p->updateCount, 1);
}

TEST_F(Lifecycle, TransformWorldAndLocalForms) {
  GameObject* parent = scene().CreateObject("parent");
  GameObject* child = scene().CreateObject("child", parent->transform());
  parent->transform()->SetPosition({10, -5, 0});
  parent->transform()->SetAngle(90);
  child->transform()->SetLocalPosition({2, 0, 0});
  // Turned by 90 degrees, the local offset (2, 0) becomes (0, 2), and (10, -5) + (0, 2) = (10,
  // -3).
  Vec3 p = child->transform()->position();
  EXPECT_NEAR(p.x, 10, 1e-4);
  EXPECT_NEAR(p.y, -3, 1e-4);
  EXPECT_NEAR(child->transform()->angle(), 90, 1e-4);
  EXPECT_NEAR(child->transform()->right().y, 1, 1e-5);
  EXPECT_NEAR(child->transform()->up().x, -1, 1e-5);
  child->transform()->SetPosition({0, 0, 0});
  // The world origin lies at (-10, 5) from the parent. Turning that back by 90 degrees gives the
  // local position (5, 10).
  EXPECT_NEAR(child->transform()->localPosition().x, 5, 1e-4);
  EXPECT_NEAR(child->transform()->localPosition().y, 10, 1e-4);
  // Detaching keeps the place and angle in the world, so the local values are worked out anew.
  child->transform()->SetParent(nullptr);
  EXPECT_NEAR(child->transform()->position().x, 0, 1e-4);
  EXPECT_NEAR(child->transform()->angle(), 90, 1e-4);
  // Looking from the origin towards negative x points the right axis that way, which is 180
  // degrees; sin(90) is then the 1.0 expected below.
  child->transform()->LookAt({-3, 0});
  EXPECT_NEAR(child->transform()->angle(), 180, 1e-3);
  // Rotation written as a quaternion: z is sin(angle / 2).
  EXPECT_NEAR(child->transform()->rotation().z, 1.0, 1e-5);
}

TEST_F(Lifecycle, MovingUnderAnInactiveParentSwitchesTheObjectOff) {
  journal.clear();
  GameObject* off = scene().CreateObject("off");
  off->SetActive(false);
  GameObject* o = scene().CreateObject("o");
  o->AddComponent<Probe>();
  journal.clear();
  // The object's own flag is untouched, yet its components get OnDisable because the new parent is
  // inactive.
  o->transform()->SetParent(off->transform());
  EXPECT_EQ(journal, (std::vector<std::string>{"p.OnDisable"}));
}

TEST_F(Lifecycle, InstantiateCopiesFieldsAndChildren) {
  journal.clear();
  GameObject* original = scene().CreateObject("boat");
  original->AddComponent<Probe>()->label = "boat";
  GameObject* turret = scene().CreateObject("turret", original->transform());
  turret->transform()->SetLocalPosition({1, 2, 0});
  turret->AddComponent<Quiet>();
  journal.clear();
  GameObject* copy = Instantiate(*original, {5, 5, 0}, 0);
  // The copy already logs as "boat" in Awake, so fields are copied before Awake runs. The turret
  // adds no entries, since Quiet has no hooks.
  EXPECT_EQ(journal, (std::vector<std::string>{"boat.Awake", "boat.OnEnable"}));
  ASSERT_EQ(copy->ChildCount(), 1);
  EXPECT_EQ(copy->Child(0)->name, "turret");
  EXPECT_NE(copy->Child(0)->GetComponent<Quiet>(), nullptr);
  // The copy stands at x = 5 and the turret keeps its local x of 1, which makes 6.
  EXPECT_NEAR(copy->Child(0)->transform()->position().x, 6, 1e-5);
  EXPECT_EQ(copy->GetComponent<Probe>()->label, "boat");
}

}  // namespace
