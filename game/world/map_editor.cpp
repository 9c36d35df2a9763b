/*
 * Edits the generator's cell table with the pointer and redraws it after each change. A press
 * records the camera offset that Drag works from and, with a tool chosen, goes through
 * PointerWorld to AddAt or RemoveAt, which find the cell by its probe ID. Redraw throws the old
 * view away and DrawView builds a new one from the table, so an edit changes the table and never
 * the drawn objects. Edits live in the loaded table until SaveTable writes it out.
 */
#include "game/world/map_editor.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/data/type_registry.h"
#include "engine/hud/event_system.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/world/cell_grid.h"

namespace game {
namespace {

// The icon of an object by its template's name; anything else is a grey sphere.
const char* IconOf(const std::string& templateName) {
  static const std::map<std::string, const char*> icons = {
      {"littleFish1", "art/creatures/little_fish1.svg"}, {"littleFish2", "art/creatures/little_fish2.svg"},
      {"Octopus", "art/creatures/octopus.svg"},          {"Shark", "art/creatures/shark.svg"},
      {"Fuel", "art/items/fuel_barrel.svg"},             {"Buoy", "art/items/buoy.svg"}};
  auto it = icons.find(templateName);
  return it == icons.end() ? nullptr : it->second;
}

// The point whose cell a click at AT picks. One exactly on a grid line goes to the cell
// right of it or below it, the cell its grid index names: a cell centred on the line
// would overlap its neighbours, and no probe of a dive would ever find it.
eng::Vec3 InsideCell(eng::Vec2 at, float step) {
  // With step 10, 20 gives floor 2 and ceiling 2 and is on a line; 23 gives 2 and 3 and is not.
  auto onLine = [step](float p) { return std::floor(p / step) == std::ceil(p / step); };
  // y falls with depth, so below means minus: (20, -30) becomes (25, -35), in the cell for which
  // AddAt works out the index {2, 3}.
  return {onLine(at.x) ? at.x + step / 2 : at.x, onLine(at.y) ? at.y - step / 2 : at.y, 0};
}

constexpr int kViewOrder = 40;  // above the sea and its floor

void Square(eng::GameObject& view, eng::Vec2 at, float side, eng::Color color, int order) {
  eng::GameObject* o = eng::CurrentScene().CreateObject("Square", view.transform());
  o->transform()->SetPosition({at.x, at.y, 0});
  auto* s = o->AddComponent<eng::SpriteRenderer>();
  s->sprite = eng::Sprite::Load("art/world/editor_cell.svg");
  s->size = {side, side};
  s->color = color;
  s->sortingOrder = order;
}

void Line(eng::GameObject& view, eng::Vec2 a, eng::Vec2 b, eng::Color color) {
  eng::GameObject* o = eng::CurrentScene().CreateObject("GridLine", view.transform());
  auto* l = o->AddComponent<eng::LineRenderer>();
  l->positions = {{a.x, a.y, 0}, {b.x, b.y, 0}};
  l->width = 0.12f;
  l->color = color;
  l->sortingOrder = kViewOrder;
}

}  // namespace

void MapEditor::Start() {
  for (const auto& o : HidegameMenuObject)
    if (o) o->SetActive(false);
  // Drops a choice that the scene data may have set, so that the first click adds nothing unasked.
  CurrMonster = -1;
  Redraw();
}

void MapEditor::Update() {
  Scrolling();
  // A camera that follows a target would be pulled away from where Drag puts it.
  if (eng::VirtualCamera* cam = VCamera.Get(); cam && cam->follow) cam->follow = nullptr;
  // Counts frames, and only while there is a player: its position and probe cells then change
  // without any edit, so the view is rebuilt every 30 frames.
  if (generator && generator->Player && ++playerRedraw_ >= 30) {
    playerRedraw_ = 0;
    Redraw();
  }
}

void MapEditor::SetCurr(int f) {
  CurrMonster = f;
  Erasing = false;
}

void MapEditor::SetEraser() {
  CurrMonster = -1;
  Erasing = true;
}

eng::Vec2 MapEditor::PointerWorld() const {
  // The pointer that is down (its position is current inside its own down hook), the
  // right button first; else where the primary pointer was last.
  eng::EventSystem& events = eng::EventSystem::Get();
  std::optional<eng::Vec2> screen;
  for (int id : {eng::PointerEventData::kMouseRight, eng::PointerEventData::kMouseLeft, 0, 1, 2, 3, 4})
    if (!screen && events.IsPointerHeld(id)) screen = events.PointerPosition(id);
  if (!screen) screen = events.PrimaryPosition();
  eng::Camera* main = eng::Camera::main();
  if (!main) return {};
  return main->ScreenToWorldPoint({screen->x, screen->y, 0}).xy();
}

eng::Vec3 MapEditor::_movementVector(const eng::Transform& WP) const {
  const eng::Vec2 p = PointerWorld();
  return {p.x - WP.position().x, p.y - WP.position().y, 0};
}

void MapEditor::Scrolling() {
  eng::VirtualCamera* cam = VCamera.Get();
  if (!cam) return;
  const float wheel = eng::EventSystem::Get().scrollDelta().y;
  // A smaller size shows less of the sea, so wheel up zooms in, by 0.5 a frame however far the
  // wheel turned.
  if (wheel > 0.1f) cam->orthographicSize -= 0.5f;
  if (wheel < -0.1f) cam->orthographicSize += 0.5f;
}

void MapEditor::Drag() {
  eng::VirtualCamera* cam = VCamera.Get();
  if (!cam) return;
  eng::Transform* t = cam->transform();
  // Moves the camera against the pointer, at five times the pointer's distance from the press per
  // second. Pressed at offset 2 and now at 5, it goes (2 - 5) * 0.02 * 5 = -0.3 in a frame of 0.02
  // s.
  const eng::Vec3 move = (Delta - _movementVector(*t)) * static_cast<float>(eng::Time::deltaTime()) * 5.0f;
  t->SetPosition(t->position() + move);
}

void MapEditor::MouseDown() {
  // Taken at every press, before the tool is looked at, because Drag needs it even when nothing is
  // added or erased.
  if (eng::VirtualCamera* cam = VCamera.Get()) Delta = _movementVector(*cam->transform());
  const bool erase = Erasing || eng::EventSystem::Get().IsPointerHeld(eng::PointerEventData::kMouseRight);
  if (CurrMonster < 0 && !erase) return;
  if (erase)
    RemoveAt(PointerWorld());
  else
    AddAt(PointerWorld(), CurrMonster);
}

void MapEditor::AddAt(eng::Vec2 at, int curr) {
  GameCell* table = generator ? generator->W_GameCell.Get() : nullptr;
  if (!table || curr < 0 || curr >= static_cast<int>(Monster.size()) || !Monster[curr]) return;
  const float step = generator->StepGrid;
  const eng::Vec3 point{at.x, at.y, 0};
  const eng::Vec2 centre = cell_grid::CoordToCell(InsideCell(at, step), step).xy();
  // Cells are looked up by ID, so a centre that does not fit one is refused before the table is
  // touched.
  if (!cell_grid::FitsId(centre)) return;
  // Rows count downwards from y = 0, hence the minus: with step 10, (23, -37) gives column 2 and
  // row 3. The object is added at the exact clicked point; the centre serves to find or make its
  // cell.
  const std::array<int, 2> index{static_cast<int>(std::floor(at.x / step)), static_cast<int>(std::floor(-at.y / step))};
  const int found = table->FirstWithId(cell_grid::ProbeId(centre));
  if (found >= 0) {
    table->gameCell[found].AddMonsterInCell(point, Monster[curr], &index);
  } else {
    CellGameArea cell({centre.x, centre.y, 0}, step);
    cell.AddMonsterInCell(point, Monster[curr], &index);
    table->AddCell(std::move(cell));
  }
  Redraw();
}

void MapEditor::RemoveAt(eng::Vec2 at) {
  GameCell* table = generator ? generator->W_GameCell.Get() : nullptr;
  if (!table) return;
  const eng::Vec2 centre = cell_grid::CoordToCell(InsideCell(at, generator->StepGrid), generator->StepGrid).xy();
  const int found = table->FirstWithId(cell_grid::ProbeId(centre));
  if (found < 0) return;
  CellGameArea& cell = table->gameCell[found];
  if (!cell.monster.empty()) cell.monster.pop_back();
  cell.NumberMonster = static_cast<int>(cell.monster.size());
  // An emptied cell leaves the table. The reference must not be used after this, as the cell it
  // names is gone.
  if (cell.monster.empty()) table->RemoveCell(found);
  Redraw();
}

void MapEditor::ClearAllMassive() {
  if (GameCell* table = generator ? generator->W_GameCell.Get() : nullptr) table->Clear();
  Redraw();
}

bool MapEditor::SaveTable() {
  GameCell* table = generator ? generator->W_GameCell.Get() : nullptr;
  if (!table) return false;
  const eng::TypeInfo& cellType = *eng::TypeRegistry::Of<CellGameArea>();
  std::string text = "{\"type\": \"GameCell\",\n \"_comment\": \"Written by tools/make_cell_table.py or the MapEditor scene.\",\n \"gameCell\": [";
  // One cell to a line, with the comma before each but the first. WriteData works from the type's
  // registration, so a field renamed there is renamed in the file.
  for (size_t i = 0; i < table->gameCell.size(); ++i)
    text += (i ? ",\n  " : "\n  ") + eng::TypeRegistry::WriteData(cellType, &table->gameCell[i]).dump();
  text += "\n ]}\n";
  const std::filesystem::path file = eng::AssetPath(table->assetPath());
  std::filesystem::path temporary = file;
  // Lies in the same folder as the file, so the rename below stays on one volume and can replace
  // the table in one step.
  temporary += ".saving";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    // Checked after close, since buffered text may fail to reach the disk only then.
    if (!out) {
      eng::Log::Error("MapEditor: cannot write " + temporary.string());
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, file, error);
  if (error) {
    eng::Log::Error("MapEditor: cannot replace " + file.string() + ": " + error.message());
    // This call overwrites error, so the message has to be logged before it.
    std::filesystem::remove(temporary, error);
    return false;
  }
  eng::Log::Info("MapEditor: saved " + std::to_string(table->gameCell.size()) + " cells to " + table->assetPath());
  return true;
}

void MapEditor::Redraw() {
  if (eng::GameObject* old = view_.Get()) eng::Destroy(old);
  Generator* g = generator.Get();
  if (!g) return;
  eng::GameObject* view = eng::CurrentScene().CreateObject("EditorView");
  // Stored before drawing, so that a view cut short by an error is still found and destroyed by
  // the next Redraw.
  view_ = view;
  try {
    DrawView(*g, *view);
  } catch (const eng::DataError& e) {
    eng::Log::Error(std::string("MapEditor: the view cannot be drawn: ") + e.what());
  }
}

void MapEditor::DrawView(Generator& shown, eng::GameObject& view) {
  Generator* g = &shown;
  const float s = g->StepGrid;
  // Both ends are drawn: a width of 1300 with step 10 gives 131 upright lines, and a height of 300
  // gives 31 level ones.
  for (int k = 0; k <= static_cast<int>(std::floor(g->WigthArea / s)); ++k)
    Line(view, {k * s, 0}, {k * s, -g->HeigthArea}, g->ColorGrid);
  for (int k = 0; k <= static_cast<int>(std::floor(g->HeigthArea / s)); ++k)
    Line(view, {0, -k * s}, {g->WigthArea, -k * s}, g->ColorGrid);
  if (GameCell* table = g->W_GameCell.Get())
    for (const CellGameArea& cell : table->gameCell) {
      if (!g->Player) {
        eng::Color c = g->WorkCell;
        // More objects make the cell more opaque: 3 give 0.2 and 15 give 1.
        c.a = static_cast<float>(cell.monster.size()) / 15.0f;
        Square(view, cell.Coordinate, s, c, kViewOrder - 1);
      }
      for (const GeneratorOBJ& o : cell.monster) {
        eng::GameObject* icon = eng::CurrentScene().CreateObject("Icon", view.transform());
        icon->transform()->SetPosition({o.position.x, o.position.y, 0});
        auto* r = icon->AddComponent<eng::SpriteRenderer>();
        const char* art = IconOf(o.Monster.prototype ? o.Monster.prototype->name : "");
        r->sprite = eng::Sprite::Load(art ? art : "art/world/editor_dot.svg");
        if (!art) r->size = {1, 1};
        // The layers go up from cells at 39 over grid lines at 40 and icons at 41 to the player's
        // square at 42.
        r->sortingOrder = kViewOrder + 1;
      }
    }
  if (eng::Transform* player = g->Player.Get()) {
    const float side = player->localScale().x * s;
    Square(view, g->CoordToCell(player->position()).xy(), side, g->PlayerArea, kViewOrder + 2);
    for (const CellGameArea& probe : Generator::probeArea) Square(view, probe.Coordinate, side, g->GoodArea, kViewOrder - 1);
    for (const auto& cell : g->ActiveCell)
      if (cell) Square(view, cell->Coordinate, side, g->BadArea, kViewOrder - 1);
  }
}

SHEEP_COMPONENT(MapEditor, [](eng::TypeBuilder<MapEditor>& t) {
  t.Field("HidegameMenuObject", &MapEditor::HidegameMenuObject);
  t.Field("VCamera", &MapEditor::VCamera);
  t.Field("Monster", &MapEditor::Monster);
  t.Field("generator", &MapEditor::generator);
  t.Field("Delta", &MapEditor::Delta);
  t.Field("CurrMonster", &MapEditor::CurrMonster);
  t.RuntimeField("Erasing", &MapEditor::Erasing);
  t.Method("SetCurr", &MapEditor::SetCurr);
  t.Method("SetEraser", &MapEditor::SetEraser);
  t.Method("MouseDown", &MapEditor::MouseDown);
  t.Method("Drag", &MapEditor::Drag);
  t.Method("ClearAllMassive", &MapEditor::ClearAllMassive);
  t.Method("Save", &MapEditor::Save);
});

}  // namespace game
