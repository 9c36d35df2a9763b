/*
 * Keeps the table cells near the player populated. Update turns the player's position into a cell
 * and, when that differs from the last one, calls Circle2D, which plots the probes: Plot records
 * each in the shared probeArea and hands a cell that is due to Populate, which makes the copies
 * and ties them to their cell and story step. StatusPass then refreshes the cells' flags, and
 * after it the event tells the copies to compare their cell with probeArea. Awake and Start
 * prepare the table before the first rebuild.
 */
#include "game/world/generator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "game/missions/mission_manager.h"
#include "game/world/cell_grid.h"
#include "game/world/monstr_cell_manager.h"
#include "game/world/path_rescan.h"
#include "game/world/random_spawner.h"

namespace game {

std::vector<CellGameArea> Generator::probeArea;

eng::Vec3 Generator::CoordToCell(eng::Vec3 point) const { return cell_grid::CoordToCell(point, StepGrid); }

void Generator::Awake() {
  if (GameCell* table = W_GameCell.Get()) table->ForgetRunTimeState();
}

void Generator::Start() {
  GameCell* table = W_GameCell.Get();
  if (!table) return;
  for (CellGameArea& cell : table->gameCell) cell.Dirt = false;
  table->Reindex();
  MissionManager* manager = MissionManager::Instance;
  if (!manager) return;
  // Checks the story indices once, so that a wrong one is logged with its place in the data, such
  // as /gameCell/3/monster/0/Chamber, and play goes on. Populate later skips a story object
  // without a step, but still makes a merely linked one, without a missionOBJ.
  for (size_t c = 0; c < table->gameCell.size(); ++c)
    for (size_t o = 0; o < table->gameCell[c].monster.size(); ++o) {
      const GeneratorOBJ& object = table->gameCell[c].monster[o];
      if ((object.StoryObject || object.Linked()) &&
          !FindStep(manager->GameStoryLine, object.Chamber, object.Mission, object.ActiveOBJ))
        eng::Log::Error(W_GameCell.path + ": /gameCell/" + std::to_string(c) + "/monster/" + std::to_string(o) +
                        "/Chamber: expected the chapter, mission and step of a story step; (" +
                        std::to_string(object.Chamber) + ", " + std::to_string(object.Mission) + ", " +
                        std::to_string(object.ActiveOBJ) + ") designate none");
    }
}

void Generator::Update() {
  // Running this first leaves the removals that Circle2D's event causes to the next frame, when
  // the objects destroyed at the end of this one are gone.
  PathRescan::RunPending();
  eng::Transform* player = Player.Get();
  if (!player) return;
  const eng::Vec3 c = CoordToCell(player->position());
  curr = c;
  if (!(c == last)) Circle2D(curr, 2, StepGrid);
  last = curr;
}

void Generator::Circle2D(eng::Vec3 centre, int R, float step) {
  probeArea.clear();
  probed_.clear();
  // An ID is composed of a column piece and a row piece, so radius 2 needs 5 of each, worked out
  // once, for its 21 probes. Offset k is kept at index k + R: -2 at 0, 2 at 4.
  columns_.resize(2 * R + 1);
  rows_.resize(2 * R + 1);
  for (int k = -R; k <= R; ++k) {
    columns_[k + R] = cell_grid::PieceOf(cell_grid::CellCentre(centre.x + k * step, StepGrid));
    rows_[k + R] = cell_grid::PieceOf(cell_grid::CellCentre(centre.y + k * step, StepGrid));
  }
  auto probe = [&](int a, int b) {
    Plot({centre.x + a * step, centre.y + b * step, 0}, cell_grid::ComposeId(columns_[a + R], rows_[b + R]));
  };
  // Walks a quarter of the circle's edge and mirrors it, filling the inside on the way. For R = 2
  // the values (x, y, d) run (0, 2, -2), (1, 2, 1), (2, 1, 3), (2, 0, 4) and plot 5, 10, 4 and 2
  // cells: 21, each once.
  int x = 0, y = R, d = 2 - 2 * R, g = 0;
  const int L = R + (R % 2);
  while (y >= 0) {
    probe(x, y);
    if (x < L && y >= 1)
      for (int k = 0; k < y; ++k) {
        probe(x, k);
        if (x >= 1 && k != 0) probe(-x, k);
        if (x >= 1) probe(-x, -k);
        if (k != 0) probe(x, -k);
      }
    if (y >= 1 && x >= 1) probe(-x, y);
    if (x >= 1) probe(-x, -y);
    if (y >= 1) probe(x, -y);
    if (d < 0 && 2 * (d + y) - 1 <= 0) {
      ++x;
      d += 2 * x + 1;
      continue;
    }
    if (d > 0 && 2 * (d - x) - 1 > 0) {
      --y;
      d += 1 - 2 * y;
      continue;
    }
    ++x;
    --y;
    d += 2 * (x - y);
    if (++g > 10000) break;
  }
  StatusPass();
  // Its listeners are the objects made from the table, so a dive begun where the table
  // has made nothing yet has none, and the bus would warn of an unheard event at every
  // rebuild until the first object is made.
  if (eng::EventBus::SubscriberCount("MoveProbeArea") > 0)
    if (auto e = eng::EventBus::CreateEvent("MoveProbeArea")) eng::EventBus::Trigger(*e);
}

void Generator::Plot(eng::Vec3 point) { Plot(point, CellGameArea(point, StepGrid).ID); }

void Generator::Plot(eng::Vec3 point, int64_t id) {
  probeArea.emplace_back(point, StepGrid, id);
  GameCell* table = W_GameCell.Get();
  if (!table) return;
  int index = -1;
  if (linearScan) {
    index = table->FirstWithIdLinear(id);
  } else {
    const std::span<const int> cells = table->CellsWithId(id);
    // The spans are views and own nothing. StatusPass reads them at the end of the rebuild, so
    // nothing in between may add or remove table cells.
    if (!cells.empty()) probed_.push_back(cells);
    index = cells.empty() ? -1 : cells.front();
  }
  if (index < 0) return;
  CellGameArea& cell = table->gameCell[index];
  if (cell.HaveStoryObject && !cell.CanShowStoryObject) return;
  cell.CellisActive = true;
  if (cell.Dirt) return;
  Populate(index);
}

ActionObject* Generator::StoryStep(const GeneratorOBJ& object) {
  MissionManager* manager = MissionManager::Instance;
  if (!manager) {
    if (!storyMissingLogged_)
      eng::Log::Warning("Generator: no mission manager holds the story line; story objects and links are skipped");
    storyMissingLogged_ = true;
    return nullptr;
  }
  return FindStep(manager->GameStoryLine, object.Chamber, object.Mission, object.ActiveOBJ);
}

void Generator::Populate(int index) {
  GameCell* table = W_GameCell.Get();
  CellGameArea& cell = table->gameCell[index];
  cell.NumberMonster = static_cast<int>(cell.monster.size());
  PathRescan rescan;
  for (GeneratorOBJ& object : cell.monster) {
    if (object.StoryObject) {
      ActionObject* step = StoryStep(object);
      if (!step) continue;
      // A finished step, or a story object made before, ends the whole loop, so the objects listed
      // after it are not made; a missing step skips just its own object.
      if (step->Deactivate || object.CountRegenerate > 0) break;
      ++object.CountRegenerate;
    } else if (!object.Regenerateble) {
      if (object.CountRegenerate >= object.MaxRegenerate) break;
      ++object.CountRegenerate;
    }
    if (!object.Monster) break;
    // The templates are authored for this quarter turn: their art and sight stand
    // turned back on the root, so the copy swims level.
    eng::GameObject* copy = eng::Instantiate(object.Monster, {object.position.x, object.position.y, 0}, kCopyTurn);
    cell.CreateMonster.emplace_back(copy);
    rescan.Add(*copy);
    for (RandomSpawner* shoal : copy->GetComponentsInChildren<RandomSpawner>(true)) shoal->TargetPlayer = Player;
    auto* link = copy->GetComponent<MonstrCellManager>();
    if (!link) {
      eng::Log::Warning("Добавь Component<MonstrCellManager> к " + copy->name);
      break;
    }
    link->missionOBJ = nullptr;
    if (object.Linked())
      if (ActionObject* step = StoryStep(object)) {
        step->WorkPiece = copy;
        link->missionOBJ = eng::RecordRef<ActionObject>(step);
        step->myPosCHA = object.Chamber;
        step->myPosMIS = object.Mission;
        step->myPosOBJ = object.ActiveOBJ;
      }
    link->ParentCell = eng::RecordRef<CellGameArea>(&cell, table);
    // Read after the copy was appended: the first copy, with size 1, gets 0, the place that
    // destroy() later gives back through FreeCreatMonstr.
    link->MyPosition = static_cast<int>(cell.CreateMonster.size()) - 1;
    link->StoryOBJ = object.StoryObject;
    --cell.NumberMonster;
  }
  // Holds once each object was made and tied: three objects take the count from 3 to 0. Dirt then
  // keeps Plot from populating the cell again until StatusPass clears it.
  if (cell.NumberMonster <= 0) cell.Dirt = true;
  ActiveCell.emplace_back(&cell, table);
}

void Generator::StatusPass() {
  GameCell* table = W_GameCell.Get();
  if (!table) return;
  auto update = [](CellGameArea& cell, bool inArea) {
    cell.CellisActive = inArea;
    // A cell just left still has its copies here, since the event that removes them comes after
    // this pass. It stays Dirt until a later pass finds CreateMonster empty, and can then be
    // populated anew.
    if (!cell.CellisActive && cell.CreateMonster.empty()) cell.Dirt = false;
  };
  if (linearScan) {
    auto inArea = [](int64_t id) {
      return std::any_of(probeArea.begin(), probeArea.end(), [id](const CellGameArea& p) { return p.ID == id; });
    };
    for (CellGameArea& cell : table->gameCell) update(cell, inArea(cell.ID));
    return;
  }
  // Only cells that were active or dirty, or are probed now, can change. Every cell
  // with a probed ID is probed; the marks tell those and visit each cell once.
  std::vector<int>& watched = table->Watched();
  std::vector<uint32_t>& marks = table->Marks();
  // With cells 4 and 7 watched and 7 and 9 probed, 4 is updated as outside, 7 as inside and just
  // once, and 9 as inside. Cell 4 stays watched only while it is still Dirt.
  const uint32_t probed = table->NewMark(), visited = table->NewMark();
  for (std::span<const int> cells : probed_)
    for (int i : cells) marks[i] = probed;
  stillWatched_.clear();
  auto visit = [&](int i) {
    if (marks[i] == visited) return;
    CellGameArea& cell = table->gameCell[i];
    update(cell, marks[i] == probed);
    marks[i] = visited;
    if (cell.CellisActive || cell.Dirt) stillWatched_.push_back(i);
  };
  for (int i : watched) visit(i);
  for (std::span<const int> cells : probed_)
    for (int i : cells) visit(i);
  watched.swap(stillWatched_);
}

SHEEP_COMPONENT(Generator, [](eng::TypeBuilder<Generator>& t) {
  t.Field("WigthArea", &Generator::WigthArea);
  t.Field("HeigthArea", &Generator::HeigthArea);
  t.Field("StepGrid", &Generator::StepGrid);
  t.Field("Player", &Generator::Player);
  t.Field("PlayerArea", &Generator::PlayerArea);
  t.Field("GoodArea", &Generator::GoodArea);
  t.Field("BadArea", &Generator::BadArea);
  t.Field("ColorGrid", &Generator::ColorGrid);
  t.Field("WorkCell", &Generator::WorkCell);
  t.Field("W_GameCell", &Generator::W_GameCell);
  t.RuntimeField("ActiveCell", &Generator::ActiveCell);
});

}  // namespace game
