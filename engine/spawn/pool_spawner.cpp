/*
 * Spawns copies of templates on a timer or on request and reuses the inactive ones. Update turns
 * elapsed time into calls of Spawn, which checks the limits, picks a template and a place, then
 * wakes a pooled copy or instantiates a new one. Active and pooled copies share one list, and only
 * their active flag tells them apart, so a copy that deactivates itself is back in the pool
 * without a call. A separate process-wide list of awake spawners serves lookup by name.
 */
#include "engine/spawn/pool_spawner.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"

namespace eng {

template <>
struct EnumNames<SpawnOrder> {
  static constexpr std::array<const char*, 2> names{"Sequential", "Random"};
};

namespace {
// Spawners that have woken and not yet gone, of whatever scene is live.
std::vector<PoolSpawner*>& Spawners() {
  static std::vector<PoolSpawner*> spawners;
  return spawners;
}
}  // namespace

PoolSpawner* PoolSpawner::Find(std::string_view name) {
  if (!Engine::Exists()) return nullptr;
  Scene* current = &CurrentScene();
  for (PoolSpawner* s : Spawners())
    if (s->spawnerName == name && s->gameObject()->scene() == current && !s->gameObject()->IsMarkedForDestroy())
      return s;
  return nullptr;
}

// The name is looked up before this spawner joins the list; the other way round it could find
// itself and warn about its own name.
void PoolSpawner::Awake() {
  if (!spawnerName.empty() && Find(spawnerName))
    Log::Warning("PoolSpawner: more than one spawner is named '" + spawnerName + "'; Find gives the first");
  Spawners().push_back(this);
}

void PoolSpawner::OnDestroy() {
  auto& all = Spawners();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void PoolSpawner::Start() {
  if (playOnStart) Play();
}

void PoolSpawner::Play() {
  if (!TotalReached()) playing_ = true;
}

void PoolSpawner::Pause() { playing_ = false; }

void PoolSpawner::Update() {
  if (!playing_ || !(rate > 0)) return;
  untilNext_ -= Time::deltaTime();
  while (untilNext_ <= 0) {
    if (!Spawn()) {
      // The due time is held at zero, so the next frame tries again at once, yet no debt builds up
      // that would release a burst of copies when a place frees.
      untilNext_ = 0;
      return;
    }
    if (TotalReached()) {
      playing_ = false;
      return;
    }
    // Adding the interval instead of setting it keeps the remainder. At rate 4 a frame of 0.6 s
    // starting from 0 goes -0.6, -0.35, -0.1, 0.15: three copies, with the next due in 0.15 s.
    untilNext_ += 1.0 / rate;
  }
}

// CANDIDATES must not be empty, as its size is a divisor. The list may have shrunk since the last
// call, so the cursor is wrapped before use: cursor 2 with two candidates left picks the first and
// moves on to 1.
int PoolSpawner::Pick(SpawnOrder order, const std::vector<int>& candidates, int& cursor) {
  int n = static_cast<int>(candidates.size());
  if (order == SpawnOrder::Random) return candidates[static_cast<size_t>(Random::Next64() % static_cast<uint64_t>(n))];
  int pick = candidates[cursor % n];
  cursor = (cursor + 1) % n;
  return pick;
}

GameObject* PoolSpawner::Spawn() {
  // Entries of destroyed copies must go first: the search for a reusable copy below dereferences
  // each entry without a null check.
  Prune();
  if (TotalReached() || (maxAlive > 0 && aliveCount() >= maxAlive)) return nullptr;
  std::vector<int> usable;
  for (int i = 0; i < static_cast<int>(templates.size()); ++i)
    if (templates[i]) usable.push_back(i);
  if (usable.empty()) return nullptr;
  int templateIndex = Pick(templateOrder, usable, templateCursor_);

  Transform* at = transform();
  usable.clear();
  for (int i = 0; i < static_cast<int>(spawnPoints.size()); ++i)
    if (spawnPoints[i]) usable.push_back(i);
  // With no usable point left, the spawner's own transform set above stays the place.
  if (!usable.empty()) at = spawnPoints[Pick(pointOrder, usable, pointCursor_)].Get();
  Vec3 position = at->position();
  float angle = at->angle();

  GameObject* copy = nullptr;
  for (const Copy& c : copies_) {
    GameObject* o = c.object.Get();
    if (c.templateIndex == templateIndex && !o->activeSelf() && !o->IsMarkedForDestroy()) {
      copy = o;
      break;
    }
  }
  if (copy) {
    // Placed before it is activated, so that components reacting to the activation find the copy
    // at its new position.
    copy->transform()->SetPosition(position);
    copy->transform()->SetAngle(angle);
    copy->SetActive(true);
  } else {
    copy = Instantiate(templates[templateIndex], position, angle);
    copies_.push_back({copy, templateIndex});
  }
  ++spawned_;
  return copy;
}

bool PoolSpawner::Release(GameObject* copy) {
  if (!copy || !copy->activeSelf()) return false;
  for (const Copy& c : copies_)
    if (c.object.Get() == copy) {
      copy->SetActive(false);
      return true;
    }
  return false;
}

int PoolSpawner::aliveCount() const {
  int n = 0;
  for (const Copy& c : copies_)
    if (GameObject* o = c.object.Get(); o && o->activeSelf() && !o->IsMarkedForDestroy()) ++n;
  return n;
}

int PoolSpawner::pooledCount() const {
  int n = 0;
  for (const Copy& c : copies_)
    if (GameObject* o = c.object.Get(); o && !o->activeSelf() && !o->IsMarkedForDestroy()) ++n;
  return n;
}

void PoolSpawner::Prune() {
  copies_.erase(std::remove_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.object; }),
                copies_.end());
}

SHEEP_COMPONENT(PoolSpawner, [](TypeBuilder<PoolSpawner>& t) {
  t.Field("spawnerName", &PoolSpawner::spawnerName);
  t.Field("templates", &PoolSpawner::templates);
  t.Field("templateOrder", &PoolSpawner::templateOrder);
  t.Field("spawnPoints", &PoolSpawner::spawnPoints);
  t.Field("pointOrder", &PoolSpawner::pointOrder);
  t.Field("rate", &PoolSpawner::rate);
  t.Field("maxAlive", &PoolSpawner::maxAlive);
  t.Field("totalCount", &PoolSpawner::totalCount);
  t.Field("playOnStart", &PoolSpawner::playOnStart);
  t.Method("Play", &PoolSpawner::Play);
  t.Method("Pause", &PoolSpawner::Pause);
});

}  // namespace eng
