#pragma once
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace game {

// Keeps the path-finding grid in step with the solid objects the world creates and
// removes: the moving grid sees colliders only when it scans. Objects without a
// collider the grid avoids cost nothing.
class PathRescan {
 public:
  // How far around a solid object's position its colliders may reach, in world units.
  static constexpr float kReach = 4.0f;

  PathRescan() = default;
  PathRescan(const PathRescan&) = delete;
  PathRescan& operator=(const PathRescan&) = delete;
  // Rescans the places of the solid objects added.
  ~PathRescan() {
    if (!boxes_.empty()) RescanAdded();
  }

  // Notes OBJECT's place when it holds a collider the current grid avoids.
  void Add(const eng::GameObject& object);
  // Notes the place of OBJECT, which is going: it is rescanned by the next RunPending,
  // once the object's colliders have left the world.
  static void AfterRemoval(const eng::GameObject& object);
  // Rescans the places of objects removed since the last call.
  static void RunPending();

 private:
  static bool Solid(const eng::GameObject& object);
  void RescanAdded() const;
  std::vector<std::pair<eng::Vec2, eng::Vec2>> boxes_;
};

}  // namespace game
