/*
 * Builds cells, fills them with objects, keeps their lists of copies in order, and reads, writes
 * and copies whole cell lists. The constructors derive an ID from a point's cell centre or from a
 * grid index, and AddMonsterInCell appends the objects. FreeCreatMonstr takes a copy out again and
 * renumbers the others through their MonstrCellManager. The type registers itself during static
 * initialisation, and the list codec checks IDs on top of the normal field reading.
 */
#include "game/world/cell_game_area.h"

#include <unordered_map>

#include "engine/core/log.h"

#include "game/world/cell_grid.h"
#include "game/world/monstr_cell_manager.h"

namespace game {

// Coordinate keeps the raw point while the ID comes from the centre: (12, 3) with step 10 lies in
// the cell centred on (15, 5), which gives the ID 1150150.
CellGameArea::CellGameArea(eng::Vec3 point, float step) : Coordinate(point.xy()), StepGrid(step) {
  ID = cell_grid::ProbeId(cell_grid::CoordToCell(point.xy(), step));
}

// Index {2, 1} with step 10 gives the centre (25, -15); the ID is built from the index itself,
// here 120110, not from that centre.
CellGameArea::CellGameArea(std::array<int, 2> index, float step)
    : Coordinate{step * 0.5f + index[0] * step, -(step * 0.5f + index[1] * step)},
      position(index),
      ID(cell_grid::IndexId(index[0], index[1])) {}

CellGameArea::CellGameArea(std::array<int, 2> index, float step, int count) : CellGameArea(index, step) {
  NumberMonster = count;
}

CellGameArea::CellGameArea(eng::Vec3 point, float step, const eng::TemplateRef& templ,
                           const std::array<int, 2>* index)
    : StepGrid(step) {
  const eng::Vec3 centre = cell_grid::CoordToCell(point, step);
  Coordinate = centre.xy();
  ID = cell_grid::ProbeId(Coordinate);
  AddMonsterInCell(point, templ, index);
}

void CellGameArea::AddMonsterInCell(eng::Vec3 point, const eng::TemplateRef& templ, const std::array<int, 2>* index) {
  monster.emplace_back(templ, point.xy());
  NumberMonster = static_cast<int>(monster.size());
  const std::string base = templ.prototype ? templ.prototype->name : templ.path;
  // The number counts from 0, so the second object of a cell ends in "_1".
  monster.back().name = base + "_" + std::to_string(NumberMonster - 1);
  if (index) position = *index;
}

void CellGameArea::FreeCreatMonstr(int at) {
  if (!CreateMonster.empty() && at >= 0 && at < static_cast<int>(CreateMonster.size()))
    CreateMonster.erase(CreateMonster.begin() + at);
  // Removing copy 1 of 0, 1 and 2 moves the last one to index 1; its MyPosition has to follow, or
  // it would no longer name its own entry.
  for (size_t i = 0; i < CreateMonster.size(); ++i)
    if (eng::GameObject* o = CreateMonster[i].Get())
      if (auto* m = o->GetComponent<MonstrCellManager>()) m->MyPosition = static_cast<int>(i);
  // A cell emptied while active stays dirty, so it is not populated again there and then.
  if (CreateMonster.empty() && !CellisActive) Dirt = false;
}

eng::Vec3 CellGameArea::CoordToCell(eng::Vec3 point) const { return cell_grid::CoordToCell(point, StepGrid); }

void RegisterCellGameArea() {
  eng::RegisterRecordType<CellGameArea>("CellGameArea", [](eng::TypeBuilder<CellGameArea>& t) {
    t.Field("NumberMonster", &CellGameArea::NumberMonster);
    t.Field("Dirt", &CellGameArea::Dirt);
    t.Field("HaveStoryObject", &CellGameArea::HaveStoryObject);
    t.RuntimeField("CanShowStoryObject", &CellGameArea::CanShowStoryObject);
    t.Field("CellisActive", &CellGameArea::CellisActive);
    t.Field("TypeMonster", &CellGameArea::TypeMonster);
    t.Field("Coordinate", &CellGameArea::Coordinate);
    t.Field("position", &CellGameArea::position);
    t.Field("monster", &CellGameArea::monster);
    t.RuntimeField("CreateMonster", &CellGameArea::CreateMonster);
    t.Field("StepGrid", &CellGameArea::StepGrid);
    t.Field("ID", &CellGameArea::ID);
  });
}

static const bool registered [[maybe_unused]] = (RegisterCellGameArea(), true);

}  // namespace game

using CellList = std::vector<game::CellGameArea>;

void eng::FieldCodec<CellList>::Read(CellList& out, const Json& j, ReadContext& ctx) {
  if (!j.is_array()) ctx.Fail("an array", j);
  out.clear();
  out.resize(j.size());
  std::unordered_map<int64_t, size_t> first;
  for (size_t i = 0; i < j.size(); ++i) {
    ReadContext::Scope s(ctx, i);
    ReadValue(out[i], j[i], ctx);
    if (!game::cell_grid::FitsId(out[i].Coordinate)) {
      ReadContext::Scope c(ctx, "Coordinate");
      ctx.Fail("a cell centre below 1000000 in size, so that its ID fits in 64 bits", j[i]["Coordinate"]);
    }
    // An ID already present keeps its earlier index, so each warning names the first cell that has
    // it; the duplicate stays in the list.
    auto [it, added] = first.emplace(out[i].ID, i);
    if (!added)
      Log::Warning(ctx.file() + ": " + ctx.Place() + "/ID: the cell ID " + std::to_string(out[i].ID) +
                   " is also that of cell " + std::to_string(it->second) + "; only the first is ever populated");
  }
}

eng::Json eng::FieldCodec<CellList>::Write(const CellList& v) {
  Json a = Json::array();
  for (const auto& c : v) a.push_back(WriteValue(c));
  return a;
}

void eng::FieldCodec<CellList>::Copy(CellList& dst, const CellList& src, const CloneMap& map) {
  dst.clear();
  dst.resize(src.size());
  for (size_t i = 0; i < src.size(); ++i) CopyValue(dst[i], src[i], map);
}
