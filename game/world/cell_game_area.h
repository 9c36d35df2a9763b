#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/record.h"
#include "game/world/generator_obj.h"

namespace game {

// One cell of the cell table (or a probe cell of the generator): where it is, its ID,
// the objects it holds and the copies made from them that are still registered.
class CellGameArea : public eng::Record {
 public:
  static constexpr bool kIsRecord = true;

  int NumberMonster = 0;  // objects still to be created in the current population pass
  bool Dirt = false;      // populated: not populated again until clean
  bool HaveStoryObject = false;
  bool CanShowStoryObject = false;  // run time only: the mission manager unlocked the story cell
  bool CellisActive = false;        // in the current probe area
  int TypeMonster = 0;
  eng::Vec2 Coordinate;  // the centre, for table cells
  std::array<int, 2> position{};  // grid index (column, row)
  std::vector<GeneratorOBJ> monster;
  // Run time only: the copies made from this cell that are still registered; an
  // object's index here is its MonstrCellManager's MyPosition.
  std::vector<eng::Ref<eng::GameObject>> CreateMonster;
  int64_t ID = 0;

  CellGameArea() = default;
  // A probe cell: Coordinate = POINT, ID of the cell holding it.
  CellGameArea(eng::Vec3 point, float step);
  // The same with its ID worked out by the caller (cell_grid::ComposeId).
  CellGameArea(eng::Vec3 point, float step, int64_t id) : Coordinate(point.xy()), ID(id), StepGrid(step) {}
  // By grid index: Coordinate = the index's centre (rows run down), ID in index form.
  CellGameArea(std::array<int, 2> index, float step);
  CellGameArea(std::array<int, 2> index, float step, int count);
  // A table cell holding TEMPL at POINT: Coordinate = the centre of POINT's cell.
  CellGameArea(eng::Vec3 point, float step, const eng::TemplateRef& templ, const std::array<int, 2>* index = nullptr);

  // Appends TEMPL at POINT, named after the template and its index in the cell.
  void AddMonsterInCell(eng::Vec3 point, const eng::TemplateRef& templ, const std::array<int, 2>* index = nullptr);
  // Unregisters the copy at POSITION, renumbers the rest, and makes the cell clean when
  // none is left while it is out of the probe area.
  void FreeCreatMonstr(int position);
  eng::Vec3 CoordToCell(eng::Vec3 point) const;
  float Step() const { return StepGrid; }

 protected:
  float StepGrid = 0;

 private:
  friend void RegisterCellGameArea();
};

}  // namespace game

// A list of cells reads as any list and is then checked as a whole: every ID must fit
// its digit groups, and a cell whose ID an earlier cell has already is logged (only the
// first is ever populated).
template <>
struct eng::FieldCodec<std::vector<game::CellGameArea>> {
  static void Read(std::vector<game::CellGameArea>& out, const Json& j, ReadContext& ctx);
  static Json Write(const std::vector<game::CellGameArea>& v);
  static void Copy(std::vector<game::CellGameArea>& dst, const std::vector<game::CellGameArea>& src,
                   const CloneMap& map);
};
