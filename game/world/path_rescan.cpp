/*
 * Has the moving grid look again at the places where solid objects appeared or vanished. Boxes of
 * added objects are gathered in boxes_, those of removed ones in a shared list that waits for
 * RunPending.
 */
#include "game/world/path_rescan.h"

#include "engine/core/transform.h"
#include "engine/path/moving_grid.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {
namespace {

std::vector<std::pair<eng::Vec2, eng::Vec2>>& Pending() {
  // Never deleted, so the list stays usable while other statics are destroyed at exit.
  static auto* pending = new std::vector<std::pair<eng::Vec2, eng::Vec2>>();
  return *pending;
}

std::pair<eng::Vec2, eng::Vec2> Around(const eng::GameObject& object) {
  const eng::Vec2 at = object.transform()->position().xy();
  const eng::Vec2 reach{PathRescan::kReach, PathRescan::kReach};
  return {at - reach, at + reach};
}

void Rescan(const std::vector<std::pair<eng::Vec2, eng::Vec2>>& boxes) {
  eng::MovingGrid* grid = eng::MovingGrid::Current();
  if (!grid) return;
  for (const auto& [lo, hi] : boxes) grid->RescanRegion(lo, hi);
}

}  // namespace

bool PathRescan::Solid(const eng::GameObject& object) {
  eng::MovingGrid* grid = eng::MovingGrid::Current();
  if (!grid) return false;
  // Neither a trigger nor a collider outside the grid's obstacle layers counts, so such objects
  // cost no rescan.
  for (eng::Collider2D* c : object.GetComponentsInChildren<eng::Collider2D>(true))
    if (!c->isTrigger && grid->obstacleLayers.Contains(c->gameObject()->layer)) return true;
  return false;
}

void PathRescan::RescanAdded() const { Rescan(boxes_); }

void PathRescan::Add(const eng::GameObject& object) {
  if (Solid(object)) boxes_.push_back(Around(object));
}

void PathRescan::AfterRemoval(const eng::GameObject& object) {
  if (Solid(object)) Pending().push_back(Around(object));
}

void PathRescan::RunPending() {
  if (Pending().empty()) return;
  std::vector<std::pair<eng::Vec2, eng::Vec2>> boxes;
  // The list is emptied before the rescan, so a box queued meanwhile waits for the next run.
  boxes.swap(Pending());
  Rescan(boxes);
}

}  // namespace game
