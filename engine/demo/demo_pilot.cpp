/*
 * Turns joystick deflection into a force on the ball at every fixed step and keeps two counters,
 * contacts and dropped crates, that share one label. Code that changes a counter calls ShowCount
 * afterwards, since the label is written only there. The registration at the end gives the fields
 * and DropCrate names that data can refer to.
 */
#include "engine/demo/demo_pilot.h"

#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/hud/joystick.h"
#include "engine/hud/text.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {

void DemoPilot::Start() { ShowCount(); }

void DemoPilot::FixedUpdate() {
  Joystick* stick = joystick.Get();
  Rigidbody2D* body = GetComponent<Rigidbody2D>();
  if (!stick || !body) return;
  body->AddForce(Vec2{stick->Horizontal(), stick->Vertical()} * push);
}

void DemoPilot::OnCollisionEnter2D(const Collision2D&) {
  ++contacts;
  ShowCount();
}

void DemoPilot::DropCrate() {
  if (!crate) return;
  // Without a drop point the crate appears 3 units above this object: a pilot at (1, 2, 0) drops
  // it at (1, 5, 0).
  Vec3 at = dropPoint ? dropPoint->position() : transform()->position() + Vec3{0, 3, 0};
  Instantiate(crate, at, 0);
  ++crates;
  ShowCount();
}

void DemoPilot::ShowCount() {
  if (Text* t = label.Get()) t->SetText("Касаний: " + std::to_string(contacts) + "  Ящиков: " + std::to_string(crates));
}

SHEEP_COMPONENT(DemoPilot, [](TypeBuilder<DemoPilot>& t) {
  t.Field("joystick", &DemoPilot::joystick);
  t.Field("label", &DemoPilot::label);
  t.Field("crate", &DemoPilot::crate);
  t.Field("dropPoint", &DemoPilot::dropPoint);
  t.Field("push", &DemoPilot::push);
  t.Field("contacts", &DemoPilot::contacts);
  t.Field("crates", &DemoPilot::crates);
  t.Method("DropCrate", &DemoPilot::DropCrate);
});

}  // namespace eng
