#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

std::vector<std::string> calls;

// Logs its Update and sleeps there while IDLE is set; WAKES names a component it wakes
// in its own Update.
class Sleeper : public Component {
 public:
  std::string label;
  bool idle = false;
  Sleeper* wakes = nullptr;
  void Update() override {
    if (wakes) wakes->WakeHook(HookUpdate);
    if (idle) {
      SleepHook(HookUpdate);
      return;
    }
    calls.push_back(label);
  }
  void FixedUpdate() override {
    calls.push_back(label + ".fixed");
    SleepHook(HookFixedUpdate);
  }
  bool Sleeping() const { return HookAsleep(HookUpdate); }
};
SHEEP_COMPONENT(Sleeper, nullptr);

class Bystander : public Component {};
SHEEP_COMPONENT(Bystander, nullptr);

using SleepingHooks = EngineTest;

TEST_F(SleepingHooks, ASleepingHookIsSkippedAndWakesAtItsOwnPlaceInTheOrder) {
  Sleeper* s[3];
  for (int i = 0; i < 3; ++i) {
    s[i] = scene().CreateObject("o" + std::to_string(i))->AddComponent<Sleeper>();
    s[i]->label = std::to_string(i);
  }
  s[1]->idle = true;
  calls.clear();
  Frames(2);  // the fixed hooks sleep after their first call
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "2", "0.fixed", "1.fixed", "2.fixed", "0", "2"}));
  EXPECT_TRUE(s[1]->Sleeping());

  // Woken by a component before it in the order: called in the same frame, in its place.
  s[1]->idle = false;
  s[0]->wakes = s[1];
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "1", "2"}));

  // Woken by one after it: from the next frame on, the order as before.
  s[0]->wakes = nullptr;
  s[1]->idle = true;
  Frames(1);
  s[1]->idle = false;
  s[2]->wakes = s[1];
  calls.clear();
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"0", "2", "0", "1", "2"}));
}

TEST_F(SleepingHooks, EveryHookWakesOnEnableAndWhenTheObjectsComponentsChange) {
  GameObject* o = scene().CreateObject("o");
  Sleeper* s = o->AddComponent<Sleeper>();
  s->label = "s";
  s->idle = true;
  Frames(1);
  ASSERT_TRUE(s->Sleeping());

  struct Case {
    const char* what;
    std::function<void()> change;
  };
  Bystander* quiet = nullptr;
  std::vector<Case> cases = {
      {"disabled and enabled again", [&] {
         s->SetEnabled(false);
         s->SetEnabled(true);
       }},
      {"switched off and on", [&] {
         o->SetActive(false);
         o->SetActive(true);
       }},
      {"a component added", [&] { quiet = o->AddComponent<Bystander>(); }},
      {"a component destroyed", [&] { Destroy(quiet); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(s->Sleeping());
    s->idle = false;
    calls.clear();
    c.change();
    Frames(2);  // a destruction lands at the end of the first
    EXPECT_FALSE(calls.empty()) << "awake after the change";
    s->idle = true;
    Frames(1);
  }
}

// The index behind the finds by tag gives what reading every object gives, in the same
// order, through creation, tag changes, destruction and switching off.
TEST_F(SleepingHooks, FindsByTagMatchAScanOfEveryObject) {
  std::vector<std::string> tags = {"Enemy", "Player", "Untagged", "Fence"};
  std::vector<Ref<GameObject>> made;
  auto scan = [&](const std::string& tag) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene().AllObjects())
      if (o->tag == tag && !o->IsMarkedForDestroy() && o->activeInHierarchy()) out.push_back(o);
    return out;
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    for (const std::string& tag : tags) {
      SCOPED_TRACE(tag);
      std::vector<GameObject*> expected = scan(tag);
      EXPECT_EQ(scene().FindGameObjectsWithTag(tag), expected);
      EXPECT_EQ(scene().FindWithTag(tag), expected.empty() ? nullptr : expected.front());
    }
  };
  uint32_t seed = 7;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int i = 0; i < 40; ++i) {
    GameObject* under = made.empty() || next(3) ? nullptr : made[next(static_cast<uint32_t>(made.size()))].Get();
    GameObject* o = scene().CreateObject("o" + std::to_string(i), under ? under->transform() : nullptr);
    if (next(2)) o->tag = tags[next(static_cast<uint32_t>(tags.size()))];
    made.emplace_back(o);
  }
  check("created");
  for (int round = 0; round < 60; ++round) {
    GameObject* o = made[next(static_cast<uint32_t>(made.size()))].Get();
    if (!o) continue;
    switch (next(4)) {
      case 0: o->tag = tags[next(static_cast<uint32_t>(tags.size()))]; break;
      case 1: o->SetActive(!o->activeSelf()); break;
      case 2: Destroy(o); break;
      default:
        made.emplace_back(scene().CreateObject("late", next(2) ? o->transform() : nullptr));
        made.back()->tag = tags[next(static_cast<uint32_t>(tags.size()))];
    }
    if (round % 10 == 9) {
      check("mid-frame");
      Frames(1);
      check("after the frame");
    }
  }
  GameObject* copyFrom = scene().CreateObject("source");
  copyFrom->tag = "Enemy";
  GameObject* copy = scene().CreateObject("copy");
  copy->tag = copyFrom->tag;
  check("a tag copied from another object");
}

}  // namespace
