#pragma once
#include "engine/core/component.h"
#include "engine/data/template_library.h"

namespace eng {

class Joystick;
class Rigidbody2D;
class Text;

// The engine demo's one behaviour: the joystick pushes a ball, a button drops a crate
// from a template, and a label counts the contacts the ball has had. It exists so
// that the demo scene shows bodies, contacts, the HUD and templates working together.
class DemoPilot : public Component {
 public:
  Ref<Joystick> joystick;
  Ref<Text> label;
  TemplateRef crate;
  Ref<Transform> dropPoint;
  float push = 20;
  int contacts = 0;
  int crates = 0;

  // Bound to the demo's button.
  void DropCrate();

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter2D(const Collision2D& collision) override;

 private:
  void ShowCount();
};

}  // namespace eng
