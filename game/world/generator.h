#pragma once
#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/data/data_asset.h"
#include "engine/data/record_ref.h"
#include "game/missions/action_object.h"
#include "game/world/cell_game_area.h"
#include "game/world/cell_grid.h"
#include "game/world/game_cell.h"

namespace game {

// Follows the submarine through the cells of the sea. Whenever its cell changes, it
// rebuilds the probe area (the 5 x 5 cells around it without the corners), populates
// the table cells of the area that are due, updates every cell's status, and publishes
// "MoveProbeArea" so that the objects of cells left behind remove themselves.
class Generator : public eng::Component {
 public:
  float WigthArea = 1300;
  float HeigthArea = 300;
  float StepGrid = 10;
  eng::Ref<eng::Transform> Player;
  eng::Color PlayerArea{0, 1, 0, 0.3f};
  eng::Color GoodArea{0, 0, 1, 0.2f};
  eng::Color BadArea{1, 0, 0, 0.2f};
  eng::Color ColorGrid{1, 1, 1, 0.3f};
  eng::Color WorkCell{1, 1, 0, 1};
  eng::AssetRef<GameCell> W_GameCell;
  // Every population of a table cell appends that cell; only the editor view reads it.
  std::vector<eng::RecordRef<CellGameArea>> ActiveCell;

  // Degrees about z of every copy made from the table.
  static constexpr float kCopyTurn = 90;

  // The probe cells of the latest rebuild, shared by all generators.
  static std::vector<CellGameArea> probeArea;

  // Scans the table from the start for every probe and status, as the plain rules
  // read, instead of through its index: the reference the index is measured against.
  bool linearScan = false;

  // Rebuilds the probe area around CENTRE with radius R cells of STEP.
  void Circle2D(eng::Vec3 centre, int R, float step);
  // Probes one point and populates its table cell when it is due.
  void Plot(eng::Vec3 point);
  eng::Vec3 CoordToCell(eng::Vec3 point) const;

  // A dive is a new start for the sea: the table is taken as loaded anew (its run-time
  // fields afresh), before the story unlocks its first cell. The table itself stays
  // loaded, with whatever the map editor changed in it.
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  // Plot with the probe's ID already worked out.
  void Plot(eng::Vec3 point, int64_t id);
  void Populate(int cellIndex);
  void StatusPass();
  ActionObject* StoryStep(const GeneratorOBJ& object);

  eng::Vec3 curr;
  eng::Vec3 last;
  std::vector<std::span<const int>> probed_;  // the table cells of each probe's ID, this rebuild
  std::vector<int> stillWatched_;
  std::vector<cell_grid::IdPiece> columns_, rows_;  // of the probes' IDs, this rebuild
  bool storyMissingLogged_ = false;
};

}  // namespace game
