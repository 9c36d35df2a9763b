/*
 * Exercises a single event object: its starting values, its typed setters and getters, and what
 * happens when a parameter is misused. Events are made by EventBus::CreateEvent from the "Probe"
 * definition, which has one parameter for each of the types used here. Setters return the event,
 * so calls can be chained. Access with an undeclared name or another type is logged as an error; a
 * setter then changes nothing and a getter returns the empty value of its own type.
 */
#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>

#include "event_bus_fixture.h"

using namespace eng;

namespace {

using GameEvents = EventBusTest;

TEST_F(GameEvents, StartsAtTheDeclaredDefaults) {
  auto e = EventBus::CreateEvent("Probe");
  ASSERT_TRUE(e);
  EXPECT_EQ(e->name(), "Probe");
  // The defaults are mostly non-zero, so a value read back here cannot be mistaken for the empty
  // value that a failed getter returns.
  EXPECT_TRUE(e->GetBool("flag"));
  EXPECT_EQ(e->GetInt("count"), 7);
  EXPECT_FLOAT_EQ(e->GetFloat("speed"), 2.5f);
  EXPECT_EQ(e->GetString("text"), "deep");
  EXPECT_EQ(e->GetGameObject("who"), nullptr);
  EXPECT_FALSE(e->GetObject("what").has_value());
  EXPECT_EQ(e->GetVector2("at"), Vec2(1, -2));
  EXPECT_EQ(e->GetVector3("where"), Vec3(1, 2, 3));
  EXPECT_EQ(BusLines(), 0);

  // Each new event starts over, whatever an earlier one was given.
  e->SetInt("count", 1);
  // A setter must write to the event's own values and not to the shared definition; otherwise the
  // 1 set above would show up here instead of 7.
  EXPECT_EQ(EventBus::CreateEvent("Probe")->GetInt("count"), 7);
}

TEST_F(GameEvents, SettersChainAndEveryTypeReadsBack) {
  GameObject* sub = scene().CreateObject("sub");
  auto e = EventBus::CreateEvent("Probe");
  e->SetBool("flag", false)
      .SetInt("count", -3)
      .SetFloat("speed", 0.25f)
      .SetString("text", "НЕТ МЕСТА В РЮКЗАКЕ")
      .SetGameObject("who", sub)
      .SetObject("what", std::string("cargo"))
      .SetVector2("at", {4, 5})
      .SetVector3("where", {6, 7, 8});
  EXPECT_FALSE(e->GetBool("flag"));
  EXPECT_EQ(e->GetInt("count"), -3);
  EXPECT_FLOAT_EQ(e->GetFloat("speed"), 0.25f);
  EXPECT_EQ(e->GetString("text"), "НЕТ МЕСТА В РЮКЗАКЕ");
  EXPECT_EQ(e->GetGameObject("who"), sub);
  EXPECT_EQ(std::any_cast<std::string>(e->GetObject("what")), "cargo");
  EXPECT_EQ(e->GetVector2("at"), Vec2(4, 5));
  EXPECT_EQ(e->GetVector3("where"), Vec3(6, 7, 8));
  EXPECT_EQ(BusLines(), 0);

  // A game object is held weakly.
  Destroy(sub);
  // Lets a frame pass so that the destruction has taken effect before the reference is read.
  Frames(1);
  EXPECT_EQ(e->GetGameObject("who"), nullptr);
}

// Each case starts from a fresh event and misuses it once. The checks afterwards go over the other
// values too, so a write that landed in the wrong parameter would be noticed.
TEST_F(GameEvents, AWrongNameOrTypeIsLoggedAndChangesNothing) {
  struct Case {
    const char* what;
    std::function<void(GameEvent&)> misuse;
    const char* parameter;
  };
  const Case cases[] = {
      {"int into a bool", [](GameEvent& e) { e.SetInt("flag", 0); }, "'flag'"},
      {"bool into an int", [](GameEvent& e) { e.SetBool("count", false); }, "'count'"},
      {"string into a float", [](GameEvent& e) { e.SetString("speed", "1"); }, "'speed'"},
      {"float into a string", [](GameEvent& e) { e.SetFloat("text", 1); }, "'text'"},
      {"vector3 into a vector2", [](GameEvent& e) { e.SetVector3("at", {}); }, "'at'"},
      {"object into a game object", [](GameEvent& e) { e.SetObject("who", 1); }, "'who'"},
      {"undeclared bool", [](GameEvent& e) { e.SetBool("gameItems", false); }, "'gameItems'"},
      {"undeclared string", [](GameEvent& e) { e.SetString("Text", "x"); }, "'Text'"},
      {"chained after a mistake", [](GameEvent& e) { e.SetInt("nope", 1).SetInt("count", 8); }, "'nope'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto e = EventBus::CreateEvent("Probe");
    // The log is shared by the cases; without clearing it the count of one error would hold only
    // for the first.
    log.Clear();
    c.misuse(*e);
    ASSERT_EQ(log.Count(LogLevel::Error, "event"), 1);
    EXPECT_TRUE(log.Contains("'Probe'"));
    EXPECT_TRUE(log.Contains(c.parameter));
    // Setting int 0 into "flag" would turn it false if ints were converted to bools.
    EXPECT_TRUE(e->GetBool("flag"));
    EXPECT_FLOAT_EQ(e->GetFloat("speed"), 2.5f);
    EXPECT_EQ(e->GetString("text"), "deep");
    EXPECT_EQ(e->GetVector2("at"), Vec2(1, -2));
    EXPECT_EQ(e->GetGameObject("who"), nullptr);
    // The chained case shows that a failed setter still returns the event: "nope" is logged, then
    // count becomes 8. Elsewhere it stays 7. Making one side a std::string compares the characters
    // and not the pointers.
    EXPECT_EQ(e->GetInt("count"), c.parameter == std::string("'nope'") ? 8 : 7);
  }
}

// No conversion takes place between types: "count" is 7, yet GetBool gives false and GetFloat
// gives 0, and "flag" is true, yet GetInt gives 0.
TEST_F(GameEvents, AWrongGetIsLoggedAndYieldsNothing) {
  auto e = EventBus::CreateEvent("Probe");
  EXPECT_FALSE(e->GetBool("count"));
  EXPECT_EQ(e->GetInt("flag"), 0);
  EXPECT_EQ(e->GetInt("CountCalls"), 0);
  EXPECT_FLOAT_EQ(e->GetFloat("count"), 0);
  EXPECT_EQ(e->GetString("count"), "");
  EXPECT_EQ(e->GetString("message"), "");
  EXPECT_EQ(e->GetGameObject("text"), nullptr);
  EXPECT_FALSE(e->GetObject("who").has_value());
  EXPECT_EQ(e->GetVector2("where"), Vec2());
  EXPECT_EQ(e->GetVector3("at"), Vec3());
  // One error for each of the ten getters above, whether the name is undeclared or the type is
  // wrong.
  EXPECT_EQ(log.Count(LogLevel::Error, "'Probe'"), 10);
  EXPECT_EQ(log.Count(LogLevel::Error, "'CountCalls'"), 1);
  EXPECT_TRUE(log.Contains("declared as int"));
}

}  // namespace
