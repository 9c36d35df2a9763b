#pragma once
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/component.h"
#include "engine/path/grid_graph.h"
#include "engine/physics/layer_mask.h"

namespace eng {

// The scene's path-finding area: a grid graph of width x depth square nodes that
// follows a target (the player, typically). A node is blocked when a non-trigger
// collider on obstacleLayers overlaps the square of nodeCheckSize x nodeSize around
// its centre. When the target has moved more than recenterFraction of the grid's
// smaller side away from the centre, the grid recentres on it by whole nodes and
// scans only the nodes that came in, so blocked cells stay on the same world spots.
//
// The graph is made when the component wakes (dimensions are read then; a grid of
// more nodes than GridGraph allows is refused with an error and 50 x 50 made instead) and scanned
// in Start, once the scene's colliders are in the world. Colliders that appear, move
// or go later are seen only by a rescan (Rescan, RescanRegion) or by nodes coming in.
class MovingGrid : public Component {
 public:
  int width = 50;         // nodes along x
  int depth = 50;         // nodes along y
  float nodeSize = 1.0f;  // world units
  LayerMask obstacleLayers = LayerMask::Of(0);
  float nodeCheckSize = 0.9f;  // side of the tested square, as a fraction of nodeSize
  Ref<Transform> target;       // may be set at any time; none: the grid stays where it is
  float recenterFraction = 0.1f;
  // Nodes whose centre lies above this world height are blocked (the sea's surface).
  // Read when the component wakes; the default blocks nothing.
  float ceiling = std::numeric_limits<float>::max();

  // The enabled grid that agents search on (the last one enabled), or null.
  static MovingGrid* Current();

  // Scanned on first use if Start has not run yet.
  GridGraph& Graph();
  std::uint32_t Revision() { return Graph().Revision(); }
  // Scans every node again.
  void Rescan();
  // Scans again the nodes overlapping the world box between the two corners.
  int RescanRegion(Vec2 lo, Vec2 hi);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void EnsureScanned();
  void Follow();
  bool Blocked(Vec2 centre, float side) const;

  std::unique_ptr<GridGraph> graph_;
  bool scanned_ = false;
};

}  // namespace eng
