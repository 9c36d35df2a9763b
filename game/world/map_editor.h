#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/data/template_library.h"
#include "engine/render/virtual_camera.h"
#include "game/world/generator.h"

namespace game {

// Lays out the cell world in a scene of its own: pans the virtual camera by dragging,
// zooms it with the wheel, and turns a click into the clicked cell of the generator's
// table. With a template chosen (SetCurr) a click adds it at the clicked point; with
// the eraser (or a right click) it removes the cell's last object. Save writes the
// table back to its file. The view draws the grid, the cells and their objects.
class MapEditor : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> HidegameMenuObject;
  eng::Ref<eng::VirtualCamera> VCamera;
  std::vector<eng::TemplateRef> Monster;
  eng::Ref<Generator> generator;
  eng::Vec3 Delta;       // the pointer's offset from the camera when the last press began
  int CurrMonster = -1;  // index in Monster; -1: none
  bool Erasing = false;  // the eraser is the tool

  void SetCurr(int f);
  void SetEraser();
  void MouseDown();
  void Drag();
  void Scrolling();
  void ClearAllMassive();
  // Writes the table to its JSON file under assets/ (through a temporary file, so that
  // a failure never leaves half a table). False, logged, when it cannot be written.
  bool SaveTable();
  void Save() { SaveTable(); }
  // The pointer's offset from WP in world units: (pointer - WP) in x and y, 0 in z.
  eng::Vec3 _movementVector(const eng::Transform& WP) const;

  // Adds template CURR at world point AT to its cell (a new cell when the table has
  // none with that ID); removes the last object of the cell at AT.
  void AddAt(eng::Vec2 at, int curr);
  void RemoveAt(eng::Vec2 at);
  // Rebuilds the drawn view from the table.
  void Redraw();

  void Start() override;
  void Update() override;

 private:
  eng::Vec2 PointerWorld() const;
  void DrawView(Generator& shown, eng::GameObject& view);
  eng::Ref<eng::GameObject> view_;
  int playerRedraw_ = 0;
};

}  // namespace game
