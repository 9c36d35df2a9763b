#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/data/template_library.h"
#include "game/base/building.h"

namespace eng {
class Camera;
}

namespace game {

// The base's building area: whole cells of one world unit, cell (0, 0) at the world's
// origin. A building being placed follows the pointer's cell and lands on a press where
// it fits on free cells. Placed buildings stay for the rest of the run (every visit of
// the base shows them again); they are not stored on the device.
class BuildingsGrid : public eng::Component {
 public:
  Cells GridSize{10, 10};
  int Step = 1;

  // Begins placing a copy of BUILDINGPREFAB; one still being placed is destroyed.
  void StartPlacingBuilding(eng::TemplateRef buildingPrefab);
  // Whether a cell of the flying building's rectangle with its corner at (placeX, placeY) is taken.
  bool IsPlaceTaken(int placeX, int placeY) const;
  void PlaceFlyingBuilding(int placeX, int placeY);

  // Whether the flying building fits with its corner at (placeX, placeY).
  bool Available(int placeX, int placeY) const;
  Building* flying() const { return flyingBuilding.Get(); }
  Building* At(int x, int y) const;

  // Forgets the buildings of the run (a new launch).
  static void ResetForNewProcess();

  void Awake() override;
  void Update() override;

  static void Fields(eng::TypeBuilder<BuildingsGrid>& t);

 private:
  struct Placed {
    std::string path;
    int x, y;
  };
  static std::vector<Placed> placed_;
  static constexpr int kFlyingLift = 10;

  bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < GridSize.x && y < GridSize.y; }
  void Fill(Building& b, int x, int y);

  std::vector<eng::Ref<Building>> grid;  // column-major: x * rows + y
  eng::Ref<Building> flyingBuilding;
  std::string flyingPath_;
  eng::Camera* mainCamera = nullptr;
};

}  // namespace game
