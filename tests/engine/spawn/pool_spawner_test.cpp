/*
 * Checks PoolSpawner on a scene with two spawners: a turret that waits for Play and is held to
 * three live copies, and a wreck that plays on start and ends after five. The fixture writes the
 * templates and scenes, loads them and keeps a pointer to the turret. Tests drive spawning by
 * frames or by direct Spawn and Release calls, then look at counts, positions and object identity.
 * SpawnProbe tells a reused copy from a new one.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/data/template_library.h"
#include "engine/data/type_registry.h"
#include "engine/spawn/pool_spawner.h"
#include "support/engine_fixture.h"

using namespace eng;

namespace {

// Counts its wake-ups, to tell a reused copy from a new one.
class SpawnProbe : public Component {
 public:
  // A copy taken from the pool is enabled again but not woken again: after one reuse awakes is 1
  // and enables is 2.
  int awakes = 0, enables = 0;
  void Awake() override { ++awakes; }
  void OnEnable() override { ++enables; }
};
SHEEP_COMPONENT(SpawnProbe, nullptr);

class PoolSpawners : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    WriteAsset("templates/shot.json", R"({"name": "Shot", "components": [{"type": "SpawnProbe"}]})");
    WriteAsset("templates/spark.json", R"({"name": "Spark"})");
    WriteAsset("templates/ember.json", R"({"name": "Ember"})");
    WriteAsset("scenes/Spawn.json", R"({"objects": [
      {"id": "a", "name": "PointA", "position": [5, 0]},
      {"id": "b", "name": "PointB", "position": [-5, 2], "rotation": 90},
      {"name": "Turret", "position": [0, 10], "components": [{"type": "PoolSpawner",
        "spawnerName": "torpedoSpawner", "templates": ["templates/shot.json"], "spawnPoints": ["a", "b"],
        "rate": 10, "maxAlive": 3}]},
      {"name": "Wreck", "position": [1, 1], "components": [{"type": "PoolSpawner",
        "spawnerName": "DestroyBossMotorBoard", "templates": ["templates/spark.json", "templates/ember.json"],
        "rate": 100, "maxAlive": 0, "totalCount": 5, "playOnStart": true}]}
    ]})");
    WriteAsset("scenes/Other.json", R"({"objects": [{"name": "Nothing"}]})");
    engine().LoadSceneNow("Spawn");
    turret = PoolSpawner::Find("torpedoSpawner");
    ASSERT_NE(turret, nullptr);
  }
  // Inactive objects are left out, so copies waiting in the pool are not counted.
  std::vector<GameObject*> Copies(const char* name) {
    std::vector<GameObject*> out;
    for (GameObject* o : scene().AllObjects())
      if (o->name == name && o->activeSelf()) out.push_back(o);
    return out;
  }
  static Vec2 At(GameObject* o) { return o->transform()->position().xy(); }

  PoolSpawner* turret = nullptr;
};

TEST_F(PoolSpawners, PlaysAtItsRateAtItsPointsUpToMaxAlive) {
  EXPECT_FALSE(turret->isPlaying());
  Frames(30);
  EXPECT_EQ(turret->spawnedCount(), 0) << "not playing until told";
  turret->Play();
  Frames(10);  // 1/6 s at 10 per second: the first copy at once, the second after 0.1 s
  std::vector<GameObject*> shots = Copies("Shot");
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(At(shots[0]), (Vec2{5, 0}));
  EXPECT_EQ(At(shots[1]), (Vec2{-5, 2}));
  EXPECT_NEAR(shots[1]->transform()->angle(), 90, 1e-4) << "a copy takes its point's angle";
  // 70 frames in all, over a second at 10 per second: without the limit there would be far more
  // than three.
  Frames(60);
  EXPECT_EQ(turret->aliveCount(), 3);
  EXPECT_EQ(turret->spawnedCount(), 3) << "held at maxAlive";
  EXPECT_TRUE(turret->isPlaying());

  // Once a place frees, the next copy comes at once, not a whole interval later.
  turret->Release(Copies("Shot")[0]);
  // One frame is 1/60 s, well short of the 0.1 s interval, so the copy must have been due already.
  Frames(1);
  EXPECT_EQ(turret->aliveCount(), 3);
  EXPECT_EQ(turret->spawnedCount(), 4);
}

TEST_F(PoolSpawners, PauseHoldsAndPlayResumesAtTheSameRate) {
  // Zero lifts the limit; at 3 the count could not reach the 4 expected below.
  turret->maxAlive = 0;
  turret->Play();
  Frames(10);
  ASSERT_EQ(turret->spawnedCount(), 2);
  turret->Pause();
  EXPECT_FALSE(turret->isPlaying());
  Frames(60);
  EXPECT_EQ(turret->spawnedCount(), 2);
  turret->Play();
  Frames(10);  // the interval under way when paused runs on: 1/30 s left, then 0.1 s
  EXPECT_EQ(turret->spawnedCount(), 4);
}

TEST_F(PoolSpawners, ReleasedCopiesComeBackDestroyedOnesLeaveThePool) {
  GameObject* first = turret->Spawn();
  GameObject* second = turret->Spawn();
  GameObject* third = turret->Spawn();
  ASSERT_TRUE(first && second && third);
  EXPECT_EQ(turret->Spawn(), nullptr) << "maxAlive holds for Spawn too";
  // Refs taken while all three live. A raw pointer would not do after Destroy, as a new object may
  // get the same address.
  Ref<GameObject> firstRef(first), secondRef(second), thirdRef(third);
  size_t objects = scene().ObjectCount();

  EXPECT_TRUE(turret->Release(first));
  EXPECT_FALSE(first->activeSelf());
  EXPECT_FALSE(turret->Release(first)) << "already back in the pool";
  EXPECT_FALSE(turret->Release(scene().Find("PointA"))) << "not a copy of this spawner";
  EXPECT_EQ(turret->pooledCount(), 1);

  GameObject* again = turret->Spawn();
  EXPECT_EQ(Ref<GameObject>(again), firstRef);
  EXPECT_TRUE(again->activeSelf());
  // Points go A, B, A for the first three copies. The Spawn refused at the limit used up no point,
  // so this one gets B.
  EXPECT_EQ(At(again), (Vec2{-5, 2})) << "placed at the next point, not where it was";
  auto* probe = again->GetComponent<SpawnProbe>();
  EXPECT_EQ(probe->awakes, 1);
  EXPECT_EQ(probe->enables, 2);

  second->SetActive(false);  // a copy that switches itself off counts as released
  EXPECT_EQ(turret->aliveCount(), 2);
  EXPECT_EQ(Ref<GameObject>(turret->Spawn()), secondRef);
  EXPECT_EQ(scene().ObjectCount(), objects) << "reuse creates nothing";

  // The pool is empty by now, since first and second are both in use again. With third destroyed,
  // the next Spawn has to make a new copy.
  Destroy(third);
  Frames(1);
  EXPECT_EQ(turret->aliveCount(), 2);
  GameObject* fresh = turret->Spawn();
  ASSERT_NE(fresh, nullptr);
  Ref<GameObject> freshRef(fresh);
  EXPECT_FALSE(freshRef == firstRef || freshRef == secondRef || freshRef == thirdRef);
  EXPECT_EQ(fresh->GetComponent<SpawnProbe>()->awakes, 1);
}

TEST_F(PoolSpawners, DestroyedPointsAreSkippedAndNoPointMeansTheSpawnerItself) {
  // With a random order a destroyed point could be picked at any time, so three spawns at A show
  // that it is left out.
  turret->pointOrder = SpawnOrder::Random;
  Destroy(scene().Find("PointB"));
  Frames(1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(At(turret->Spawn()), (Vec2{5, 0}));
  Destroy(scene().Find("PointA"));
  Frames(1);
  // The three copies fill maxAlive, so they must go back before another can be spawned.
  for (GameObject* o : Copies("Shot")) turret->Release(o);
  EXPECT_EQ(At(turret->Spawn()), (Vec2{0, 10}));
}

TEST_F(PoolSpawners, TotalCountEndsPlayingForGood) {
  PoolSpawner* wreck = PoolSpawner::Find("DestroyBossMotorBoard");
  ASSERT_NE(wreck, nullptr);
  // At 100 per second the five copies are due within 0.04 s, less than three frames; the rest of
  // the half second shows that no sixth follows.
  Frames(30);
  EXPECT_EQ(wreck->spawnedCount(), 5);
  EXPECT_FALSE(wreck->isPlaying());
  // Sequential templates: spark, ember, spark, ember, spark.
  EXPECT_EQ(Copies("Spark").size(), 3u);
  EXPECT_EQ(Copies("Ember").size(), 2u);
  for (GameObject* o : Copies("Spark")) {
    EXPECT_EQ(At(o), (Vec2{1, 1}));
    // Frees the copies to show that totalCount limits copies ever spawned, not those alive: Play
    // and Spawn are still refused.
    wreck->Release(o);
  }
  wreck->Play();
  EXPECT_FALSE(wreck->isPlaying());
  EXPECT_EQ(wreck->Spawn(), nullptr);
}

TEST_F(PoolSpawners, FoundByNameInTheCurrentSceneAndPlayedByName) {
  // Names are matched by case.
  EXPECT_EQ(PoolSpawner::Find("torpedospawner"), nullptr);
  EXPECT_EQ(PoolSpawner::Find("nothing"), nullptr);
  EXPECT_EQ(PoolSpawner::Find("torpedoSpawner")->gameObject()->name, "Turret");
  turret->Invoke("Play", 0);
  Frames(1);
  EXPECT_TRUE(turret->isPlaying()) << "Play is callable by name, for buttons and data";
  // Loading another scene must take both spawners out of reach of Find.
  engine().LoadSceneNow("Other");
  EXPECT_EQ(PoolSpawner::Find("torpedoSpawner"), nullptr);
  EXPECT_EQ(PoolSpawner::Find("DestroyBossMotorBoard"), nullptr);
}

}  // namespace
