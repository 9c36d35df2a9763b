/*
 * Ties a trigger to a coroutine through CreatingFish: a collider tagged Player entering starts
 * CreatFish, which appends each copy it makes to that list, and the exit handler destroys what the
 * list still refers to.
 */
#include "game/world/random_spawner.h"

#include "engine/core/engine.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/core/random.h"

namespace game {
namespace {

bool IsPlayer(const eng::Collider2D* other) { return other && other->gameObject()->CompareTag("Player"); }

}  // namespace

void RandomSpawner::OnTriggerEnter2D(eng::Collider2D* other) {
  if (IsPlayer(other)) StartCoroutine("CreatFish", CreatFish());
}

void RandomSpawner::OnTriggerExit2D(eng::Collider2D* other) {
  if (!IsPlayer(other)) return;
  // The routine is stopped before the list is emptied; one still running would go on adding copies
  // after the player has left.
  StopCoroutine("CreatFish");
  for (eng::Ref<eng::GameObject>& fish : CreatingFish) {
    if (fish) eng::Destroy(fish.Get());
    fish = nullptr;
  }
  CreatingFish.clear();
}

eng::Routine RandomSpawner::CreatFish() {
  for (int i = 0; i < CountFish; ++i) {
    const float x = eng::Random::Range(MinSpawn.x, MaxSpawn.x);
    const float y = eng::Random::Range(MinSpawn.y, MaxSpawn.y);
    if (ItemPrefab) CreatingFish.emplace_back(eng::InstantiateAsAuthored(ItemPrefab, {x, y, 0}, ParentFish.Get()));
    // The wait follows each copy, so none precedes the first: CountFish = 3 puts copies at about
    // 0, 0.5 and 1 second.
    co_await eng::Wait(0.5);
  }
}

SHEEP_COMPONENT(RandomSpawner, [](eng::TypeBuilder<RandomSpawner>& t) {
  t.Field("ItemPrefab", &RandomSpawner::ItemPrefab);
  t.Field("ParentFish", &RandomSpawner::ParentFish);
  t.Field("MaxSpawn", &RandomSpawner::MaxSpawn);
  t.Field("MinSpawn", &RandomSpawner::MinSpawn);
  t.Field("CountFish", &RandomSpawner::CountFish);
  t.RuntimeField("CreatingFish", &RandomSpawner::CreatingFish);
  t.Field("TargetPlayer", &RandomSpawner::TargetPlayer);
});

}  // namespace game
