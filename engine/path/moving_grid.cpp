/*
 * Keeps a grid graph in step with the physics world and a moving target. Awake builds the graph,
 * the first use after that scans it by testing for colliders at the nodes, and LateUpdate then
 * recentres it as the target moves. Enabled components share one list, whose last entry is the
 * current grid.
 */
#include "engine/path/moving_grid.h"
#include "engine/core/check.h"

#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/layer_mask_field.h"
#include "engine/physics/physics_2d.h"
#include "engine/physics/physics_system.h"

namespace eng {

namespace {
// The side of the grid that stands in for one too big to make.
constexpr int kFallbackSide = 50;

std::vector<MovingGrid*>& EnabledGrids() {
  static std::vector<MovingGrid*> grids;
  return grids;
}

int Positive(int value, const char* field, const std::string& owner) {
  if (value > 0) return value;
  Log::Error("MovingGrid on '" + owner + "': " + field + " must be at least 1, got " + std::to_string(value) +
             "; using 1");
  return 1;
}
}  // namespace

MovingGrid* MovingGrid::Current() {
  auto& grids = EnabledGrids();
  return grids.empty() ? nullptr : grids.back();
}

void MovingGrid::Awake() {
  width = Positive(width, "width", name());
  depth = Positive(depth, "depth", name());
  // Written as a negation so that NaN is caught too.
  if (!(nodeSize > 0)) {
    Log::Error("MovingGrid on '" + name() + "': nodeSize must be positive, got " + std::to_string(nodeSize) +
               "; using 1");
    nodeSize = 1;
  }
  if (!GridGraph::FitsNodeLimit(width, depth)) {
    Log::Error("MovingGrid on '" + name() + "': " + std::to_string(width) + " x " + std::to_string(depth) +
               " nodes is more than a grid may have (" + std::to_string(GridGraph::kMaxNodes) + ", at most " +
               std::to_string(GridGraph::kMaxSide) + " a side); using " + std::to_string(kFallbackSide) + " x " +
               std::to_string(kFallbackSide));
    // Overwrites the fields as well, since Follow works out its threshold from them.
    width = depth = kFallbackSide;
  }
  Transform* t = target.Get();
  Vec2 centre = (t ? t : transform())->position().xy();
  graph_ = std::make_unique<GridGraph>(centre, width, depth, nodeSize);
  // Must come before the first scan, as a ceiling counts only for nodes scanned after it is set.
  graph_->SetCeiling(ceiling);
}

void MovingGrid::OnEnable() { EnabledGrids().push_back(this); }

void MovingGrid::OnDisable() {
  auto& grids = EnabledGrids();
  // Keeps the order of the rest, so disabling the current grid hands over to the one enabled
  // before it.
  grids.erase(std::remove(grids.begin(), grids.end(), this), grids.end());
}

void MovingGrid::Start() { EnsureScanned(); }

void MovingGrid::LateUpdate() {
  EnsureScanned();
  Follow();
}

GridGraph& MovingGrid::Graph() {
  EnsureScanned();
  return *graph_;
}

void MovingGrid::EnsureScanned() {
  SHEEP_CHECK(graph_, "a MovingGrid is used before its object was ever active");
  if (scanned_) return;
  scanned_ = true;
  // The graph keeps this test for later scans; capturing this holds because the component owns the
  // graph.
  graph_->Scan([this](Vec2 centre, float side) { return Blocked(centre, side); });
}

void MovingGrid::Rescan() {
  // A first scan already covers every node, so only one of the two runs.
  if (scanned_)
    graph_->Rescan();
  else
    EnsureScanned();
}

int MovingGrid::RescanRegion(Vec2 lo, Vec2 hi) {
  EnsureScanned();
  return graph_->RescanRegion(lo, hi);
}

void MovingGrid::Follow() {
  Transform* t = target.Get();
  if (!t) return;
  Vec2 at = t->position().xy();
  // With the defaults, 0.1 * 50 * 1 = 5 units: a target exactly 5 away leaves the grid where it
  // is.
  float threshold = recenterFraction * static_cast<float>(std::min(width, depth)) * nodeSize;
  if ((at - graph_->Centre()).SqrLength() > threshold * threshold) graph_->Recenter(at);
}

bool MovingGrid::Blocked(Vec2 centre, float side) const {
  if (!PhysicsSystem::Exists()) return false;
  // A node of side 1 is tested with a 0.9 square, so a collider reaching under 0.05 into it does
  // not block it.
  float check = side * nodeCheckSize;
  return Physics2D::OverlapBox(centre, {check, check}, 0, obstacleLayers) != nullptr;
}

// Width, depth, nodeSize and ceiling shape the graph only in Awake; obstacleLayers and
// nodeCheckSize are read at each node test.
SHEEP_COMPONENT(MovingGrid, [](TypeBuilder<MovingGrid>& t) {
  t.Field("width", &MovingGrid::width);
  t.Field("depth", &MovingGrid::depth);
  t.Field("nodeSize", &MovingGrid::nodeSize);
  t.Field("obstacleLayers", &MovingGrid::obstacleLayers);
  t.Field("nodeCheckSize", &MovingGrid::nodeCheckSize);
  t.Field("target", &MovingGrid::target);
  t.Field("recenterFraction", &MovingGrid::recenterFraction);
  t.Field("ceiling", &MovingGrid::ceiling);
  t.Method("Rescan", &MovingGrid::Rescan);
});

}  // namespace eng
