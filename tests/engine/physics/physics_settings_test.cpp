/*
 * Checks how physics settings are read from JSON and what a physics world does with them. Some
 * tests write a physics.json into a temporary directory and load it, while the malformed cases go
 * straight to FromJson. Ignored layer pairs become a matrix, which the world test confirms by
 * letting boxes rest or fall. Bad input must raise a DataError that names the file and the place
 * in it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/data/data_error.h"
#include "engine/physics/physics_settings.h"
#include "engine/physics/physics_world.h"
#include "support/temp_dir.h"

using namespace eng;

namespace {
std::filesystem::path Write(const TempDir& dir, const std::string& text) {
  auto file = dir.path() / "physics.json";
  // The temporary stream closes at the end of this statement, so the text is in the file before
  // the caller loads it.
  std::ofstream(file) << text;
  return file;
}
}  // namespace

TEST(PhysicsSettings, DefaultsLetEverythingCollide) {
  PhysicsSettings s;
  EXPECT_EQ(s.gravity, Vec2(0, -9.81f));
  EXPECT_EQ(s.LayerName(0), "Default");
  EXPECT_EQ(s.NameToLayer("Default"), 0);
  EXPECT_EQ(s.NameToLayer(""), -1) << "unnamed layers are not found by an empty name";
  EXPECT_EQ(s.CollisionMask(31), LayerMask::Everything());
}

TEST(PhysicsSettings, FileNamesLayersAndIgnoresPairsBothWays) {
  TempDir dir;
  // The position in the list is the layer's number: Player is 2, Coins 3 and Ghost 4. The key
  // "_comment" is accepted, although an unknown key such as "gravty" is refused.
  auto s = PhysicsSettings::Load(Write(dir, R"({
    "_comment": "a test file",
    "gravity": [0, -20],
    "velocityIterations": 6,
    "layers": ["Default", "", "Player", "Coins", "Ghost"],
    "ignoreCollisions": [["Player", "Coins"], ["Ghost", "Ghost"]]
  })"));
  EXPECT_EQ(s.gravity, Vec2(0, -20));
  EXPECT_EQ(s.velocityIterations, 6);
  // The file does not set this one, so the default stays.
  EXPECT_EQ(s.positionIterations, 3);
  EXPECT_EQ(s.NameToLayer("Coins"), 3);
  EXPECT_EQ(s.LayerName(1), "");
  // The pair is written once, as Player and Coins, but must hold in both orders.
  EXPECT_FALSE(s.Collides(2, 3));
  EXPECT_FALSE(s.Collides(3, 2));
  EXPECT_FALSE(s.Collides(4, 4));
  EXPECT_TRUE(s.Collides(2, 2));
  EXPECT_TRUE(s.Collides(4, 0));
  EXPECT_EQ(s.GetMask({"Player", "Ghost"}), LayerMask::Of(2) | LayerMask::Of(4));
  EXPECT_EQ(s.CollisionMask(2), LayerMask::Everything().Without(3));
}

TEST(PhysicsSettings, WorldObeysTheMatrixFromTheFile) {
  TempDir dir;
  auto settings = PhysicsSettings::Load(Write(dir, R"({
    "layers": ["Default", "Ghost"], "ignoreCollisions": [["Ghost", "Default"]]})"));
  PhysicsWorld world(settings);
  // The ground is 1 high and centred at -0.5, so its top is at y = 0.
  BodyDef def;
  def.type = BodyType::Static;
  def.position = {0, -0.5f};
  world.AddCollider(world.CreateBody(def), ColliderDef::Box(1, {40, 1}));
  // A box on each layer resting on the ground, and a ghost resting on the ghost.
  def.type = BodyType::Dynamic;
  BodyHandle boxes[3];
  for (int i = 0; i < 3; ++i) {
    // Box 0 goes to (0, 0.5), box 1 to (3, 0.5) and box 2 to (3, 1.5), on top of box 1. Their
    // collider ids are 10, 11 and 12, and only the first is on layer 0.
    def.position = {i < 2 ? i * 3.0f : 3.0f, i < 2 ? 0.5f : 1.5f};
    def.owner = 10 + i;
    boxes[i] = world.CreateBody(def);
    ColliderDef box = ColliderDef::Box(10 + i, {1, 1});
    box.layer = i == 0 ? 0 : 1;
    world.AddCollider(boxes[i], box);
  }
  std::vector<ContactReport> reports;
  // 60 steps of 0.02 make 1.2 seconds, in which free fall covers about 9.81 * 1.44 / 2 = 7 units,
  // so a ghost that passes through the ground ends well below -2.
  for (int i = 0; i < 60; ++i) {
    world.Step(0.02f);
    for (auto& r : world.TakeReports()) reports.push_back(r);
  }
  EXPECT_NEAR(world.GetPosition(boxes[0]).y, 0.5f, 0.02f);
  EXPECT_LT(world.GetPosition(boxes[1]).y, -2) << "the ghost fell through the ground";
  bool ghostsMet = false;
  for (auto& r : reports) {
    // Collider 1 is the ground, and 10 is the only box allowed to touch it, whichever of the two
    // the report lists first.
    bool ghostWithGround = (r.collider == 1 && r.otherCollider != 10) || (r.otherCollider == 1 && r.collider != 10);
    EXPECT_FALSE(ghostWithGround) << r.collider << " touched " << r.otherCollider;
    ghostsMet |= r.event == ContactEvent::CollisionBegin && r.collider == 11 && r.otherCollider == 12;
  }
  EXPECT_TRUE(ghostsMet) << "ghosts still meet ghosts";
}

TEST(PhysicsSettings, MalformedFilesNameThePlace) {
  struct Case {
    const char* text;
    const char* place;     // "/" for the top
    const char* expected;  // part of the message
  };
  // Each text has one mistake. In the last one the first pair is valid, so the place must point at
  // the second name of the second pair.
  for (const Case& c : {
           Case{"[1, 2]", "/", "an object"},
           Case{R"({"gravity": [0]})", "/gravity", "a 2D vector"},
           Case{R"({"gravity": "down"})", "/gravity", "a 2D vector"},
           Case{R"({"velocityIterations": 0})", "/velocityIterations", "from 1 to 100"},
           Case{R"({"positionIterations": 2.5})", "/positionIterations", "an integer"},
           Case{R"({"gravty": [0, -9.81]})", "/gravty", "'gravty' is not one"},
           Case{R"({"layers": "Default"})", "/layers", "an array"},
           Case{R"({"layers": ["Default", 5]})", "/layers/1", "expected a string, found an integer 5"},
           Case{R"({"layers": ["A", "B", "A"]})", "/layers/2", "already layer 0"},
           Case{R"({"ignoreCollisions": [["Default"]]})", "/ignoreCollisions/0", "an array of 2"},
           Case{R"({"ignoreCollisions": {"Default": "Default"}})", "/ignoreCollisions", "an array"},
           Case{R"({"layers": ["Default", "Water"], "ignoreCollisions": [["Water", "Default"], ["Water", "Lava"]]})",
                "/ignoreCollisions/1/1", "\"Lava\" is none"},
       }) {
    SCOPED_TRACE(c.text);
    try {
      PhysicsSettings::FromJson(nlohmann::json::parse(c.text), "physics.json");
      ADD_FAILURE() << "accepted";
    } catch (const DataError& e) {
      EXPECT_EQ(e.file(), "physics.json");
      EXPECT_EQ(e.place(), c.place);
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
    }
  }
  // For too many layers only the throw is checked, not the place or the message.
  std::vector<std::string> tooMany(33, "");
  EXPECT_THROW(PhysicsSettings::FromJson({{"layers", tooMany}}, "physics.json"), DataError);
}

TEST(PhysicsSettings, BrokenOrMissingFileIsADataError) {
  TempDir dir;
  try {
    PhysicsSettings::Load(Write(dir, "{\n  \"gravity\": [0, -9.81],\n  oops\n}"));
    ADD_FAILURE() << "accepted";
  } catch (const DataError& e) {
    EXPECT_NE(e.file().find("physics.json"), std::string::npos);
    // rfind from position 0 can match only at the very start, so the place must begin with the
    // line that holds "oops", the third.
    EXPECT_EQ(e.place().rfind("line 3", 0), 0u) << e.place();
  }
  EXPECT_THROW(PhysicsSettings::Load(dir.path() / "none.json"), DataError);
}

TEST(PhysicsSettings, ProjectFileLoads) {
  const PhysicsSettings& project = PhysicsSettings::Project();
  EXPECT_EQ(project.LayerName(0), "Default");
  // The same address twice shows that the project's settings are one shared object, not a fresh
  // copy for each call.
  EXPECT_EQ(&project, &PhysicsSettings::Project());
}
