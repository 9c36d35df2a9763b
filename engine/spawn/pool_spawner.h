#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/data/template_library.h"

namespace eng {

// How a spawner picks the next template or spawn point from its list.
enum class SpawnOrder { Sequential, Random };

// A named spawner that, while playing, creates copies of its templates at `rate`
// copies per second (scaled time), at its spawn points or, without any, where the
// spawner stands (position and angle). At most maxAlive copies are active at once
// (0: no limit) and at most totalCount are ever spawned (0: no limit); when the total
// is reached the spawner stops playing and Play no longer spawns. While it is held
// at maxAlive the next copy is due as soon as a place frees.
//
// Copies come from a pool. A copy that is released (Release, or it deactivates
// itself) goes back inactive and is reused for a later spawn of the same template:
// moved to the spawn point and activated again, keeping its field values (reused
// components reset themselves in OnEnable). A copy that is destroyed leaves the pool.
// Copies are placed at the root of the scene and outlive the spawner.
class PoolSpawner : public Component {
 public:
  std::string spawnerName;  // unique in the scene, for Find; empty for one played by reference only
  std::vector<TemplateRef> templates;
  SpawnOrder templateOrder = SpawnOrder::Sequential;
  std::vector<Ref<Transform>> spawnPoints;  // empty or destroyed points are skipped
  SpawnOrder pointOrder = SpawnOrder::Sequential;
  float rate = 1.0f;  // copies per second
  int maxAlive = 10;
  int totalCount = 0;
  bool playOnStart = false;

  // The spawner of the current scene called NAME, once its object has been active;
  // null when there is none. Keep the answer as a Ref.
  static PoolSpawner* Find(std::string_view name);

  void Play();
  void Pause();
  bool isPlaying() const { return playing_; }
  // One copy now, whatever the rate and whether playing, if the limits allow and a
  // template is set; null otherwise. It counts toward totalCount.
  GameObject* Spawn();
  // Deactivates COPY and keeps it for reuse; false (and nothing done) when COPY is
  // not a live copy of this spawner.
  bool Release(GameObject* copy);

  int aliveCount() const;
  // Copies waiting inactive in the pool.
  int pooledCount() const;
  int spawnedCount() const { return spawned_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Copy {
    Ref<GameObject> object;
    int templateIndex;
  };
  bool TotalReached() const { return totalCount > 0 && spawned_ >= totalCount; }
  int Pick(SpawnOrder order, const std::vector<int>& candidates, int& cursor);
  void Prune();

  std::vector<Copy> copies_;
  bool playing_ = false;
  double untilNext_ = 0;  // seconds until the next copy is due while playing
  int spawned_ = 0;
  int templateCursor_ = 0;
  int pointCursor_ = 0;
};

}  // namespace eng
