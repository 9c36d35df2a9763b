/*
 * Places buildings on a cell grid: StartPlacingBuilding creates the flying copy, Update moves it
 * to the pointer's cell and tints it, and a press over free cells hands it to PlaceFlyingBuilding.
 * The grid refers to the building in each cell it covers, while the static list placed_ keeps
 * template paths and corners. Awake refills the grid from that list by creating the buildings
 * again.
 */
#include "game/base/buildings_grid.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/hud/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "game/base/pointer_ground.h"

namespace game {

std::vector<BuildingsGrid::Placed> BuildingsGrid::placed_;

namespace {
const bool registered = eng::ProcessState::Register("placed buildings", [] { BuildingsGrid::ResetForNewProcess(); });
}

SHEEP_COMPONENT(BuildingsGrid, &BuildingsGrid::Fields);

void BuildingsGrid::Fields(eng::TypeBuilder<BuildingsGrid>& t) {
  t.Field("GridSize", &BuildingsGrid::GridSize);
  t.Field("Step", &BuildingsGrid::Step);
  t.Method("StartPlacingBuilding", &BuildingsGrid::StartPlacingBuilding);
}

void BuildingsGrid::ResetForNewProcess() { placed_.clear(); }

void BuildingsGrid::Awake() {
  // A negative size becomes 0, which gives an empty grid where Inside rejects every cell, instead
  // of a huge count after the cast to size_t.
  GridSize.x = std::max(GridSize.x, 0);
  GridSize.y = std::max(GridSize.y, 0);
  grid.assign(static_cast<size_t>(GridSize.x) * GridSize.y, {});
  mainCamera = eng::Camera::main();
  for (const Placed& p : placed_) {
    eng::GameObject* o = eng::InstantiatePath(p.path, eng::Vec3{float(p.x), float(p.y), 0});
    Building* b = o ? o->GetComponent<Building>() : nullptr;
    if (!b) continue;
    b->SetNormal();
    // Fill is called directly because PlaceFlyingBuilding would append to placed_ while this loop
    // walks it.
    Fill(*b, p.x, p.y);
  }
}

// With 10 rows, cell (2, 3) is entry 2 * 10 + 3 = 23; a cell outside the grid gives null.
Building* BuildingsGrid::At(int x, int y) const { return Inside(x, y) ? grid[size_t(x) * GridSize.y + y].Get() : nullptr; }

// Cells outside the grid are skipped and taken ones are overwritten, so a caller that needs free
// cells asks Available first.
void BuildingsGrid::Fill(Building& b, int x, int y) {
  for (int i = x; i < x + b.Size.x; ++i)
    for (int j = y; j < y + b.Size.y; ++j)
      if (Inside(i, j)) grid[size_t(i) * GridSize.y + j] = &b;
}

void BuildingsGrid::StartPlacingBuilding(eng::TemplateRef buildingPrefab) {
  if (Building* old = flyingBuilding.Get()) eng::Destroy(old->gameObject());
  // Cleared before the template is checked, so an empty template just cancels the placing under
  // way.
  flyingBuilding = nullptr;
  if (!buildingPrefab) return;
  eng::GameObject* o = eng::Instantiate(buildingPrefab, eng::Vec3{});
  Building* b = o ? o->GetComponent<Building>() : nullptr;
  if (!b) {
    eng::Log::Error("Template " + buildingPrefab.path + " has no Building to place");
    if (o) eng::Destroy(o);
    return;
  }
  flyingBuilding = b;
  flyingPath_ = buildingPrefab.path;
  // Over the placed buildings, so that its red shows where it overlaps one.
  if (eng::SpriteRenderer* r = b->MainRenderer.Get()) r->sortingOrder += kFlyingLift;
}

// Cells outside the grid count as free here, since At returns null for them; Available checks the
// bounds first.
bool BuildingsGrid::IsPlaceTaken(int placeX, int placeY) const {
  const Building* b = flyingBuilding.Get();
  const Cells size = b ? b->Size : Cells{};
  for (int x = placeX; x < placeX + size.x; ++x)
    for (int y = placeY; y < placeY + size.y; ++y)
      if (At(x, y)) return true;
  return false;
}

bool BuildingsGrid::Available(int placeX, int placeY) const {
  const Building* b = flyingBuilding.Get();
  if (!b) return false;
  // The largest corner is the grid size minus the building's: 3 columns on a grid of 10 fit with x
  // from 0 to 7.
  if (placeX < 0 || placeX > GridSize.x - b->Size.x) return false;
  if (placeY < 0 || placeY > GridSize.y - b->Size.y) return false;
  return !IsPlaceTaken(placeX, placeY);
}

void BuildingsGrid::PlaceFlyingBuilding(int placeX, int placeY) {
  Building* b = flyingBuilding.Get();
  if (!b) return;
  Fill(*b, placeX, placeY);
  b->SetNormal();
  // Takes back the lift that StartPlacingBuilding added, so the sprite returns to its own sorting
  // order.
  if (eng::SpriteRenderer* r = b->MainRenderer.Get()) r->sortingOrder -= kFlyingLift;
  // The path and corner are what the next Awake needs; clearing flyingBuilding below stops Update
  // from moving the building further.
  placed_.push_back({flyingPath_, placeX, placeY});
  flyingBuilding = nullptr;
}

void BuildingsGrid::Update() {
  Building* b = flyingBuilding.Get();
  if (!b || !mainCamera) return;
  const eng::Vec3 under = PointerOnGround(*mainCamera);
  // A bare cast rounds toward zero: x = -0.3 would land in cell 0, while floor gives -1, which
  // Available refuses.
  const int placeX = static_cast<int>(std::floor(under.x));
  const int placeY = static_cast<int>(std::floor(under.y));
  const bool available = Available(placeX, placeY);
  b->SetTransparent(available);
  b->transform()->SetPosition(eng::Vec3{float(placeX), float(placeY), 0});
  eng::EventSystem& pointer = eng::EventSystem::Get();
  // A press on a button of the interface is meant for the button, not for the ground.
  if (available && pointer.PrimaryPressedThisFrame() && !pointer.IsPointerOverHUD(pointer.PrimaryPosition()))
    PlaceFlyingBuilding(placeX, placeY);
}

}  // namespace game
