/*
 * Prepares a dive that begins either beside the pier or outside a base. BaseTransition::transition
 * decides between the two: SetUpSheep reads it for the position, Start reads it again for the
 * inventory source, and only then is it cleared. The submarine is made and wired before
 * "OnGameStart" is triggered, and the event's own "CountCalls" keeps its handlers from loading the
 * inventory twice.
 */
#include "game/hangar/show_sheep.h"

#include "engine/data/instantiate.h"
#include "engine/data/type_registry.h"
#include "engine/events/event_bus.h"
#include "engine/hud/joystick.h"
#include "engine/hud/text.h"
#include "engine/path/moving_grid.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/virtual_camera.h"
#include "engine/store/settings.h"
#include "game/base/base_transition.h"
#include "game/camera/camera_controller.h"
#include "game/core/event_names.h"
#include "game/core/stored_keys.h"
#include "game/hangar/chosen_sheep.h"
#include "game/inventory/start_inventary.h"
#include "game/submarine/live_manager.h"
#include "game/submarine/player_control.h"
#include "game/submarine/speedometer.h"
#include "game/weapons/weapoon.h"
#include "game/world/generator.h"
#include "game/world/random_spawner.h"

namespace game {

void ShowSheep::Awake() { eng::EventBus::Subscribe(Events::OnGameStart, this, &ShowSheep::OnGameStart, 100); }

// Undoes the subscription of Awake with the same event and method, so that the bus is not left
// with a handler of a destroyed component.
void ShowSheep::OnDestroy() { eng::EventBus::Unsubscribe(Events::OnGameStart, this, &ShowSheep::OnGameStart); }

void ShowSheep::OnGameStart(eng::GameEvent& event) {
  if (event.GetInt("CountCalls") > 0) return;
  // Only the value 1 selects the carried inventory; any other value selects the starting kit.
  StartInventary* source = event.GetInt("SourceLoadInventory") == 1 ? MyInventary.Get() : startInventary.Get();
  if (source) source->LoadInventary();
  event.SetInt("CountCalls", 1);
}

void ShowSheep::Start() {
  // An early return inside SetUpSheep ends only the set-up: the record label and the start event
  // below still follow.
  SetUpSheep();
  // A store without a best depth shows "0м".
  if (eng::Text* label = T_BestDepth.Get())
    label->SetText(std::to_string(eng::Settings::Get().GetInt(StoredKeys::BestDepth, 0)) + "м");
  if (auto e = eng::EventBus::CreateEvent(Events::OnGameStart))
    eng::EventBus::Trigger(e->SetInt("SourceLoadInventory", BaseTransition::transition ? 1 : 0).SetInt("CountCalls", 0));
  // Cleared after both reads. Cleared sooner, a dive out of a base would begin at kStart or with
  // the starting kit; left set, the next dive would count as coming out of a base.
  BaseTransition::transition = false;
}

void ShowSheep::SetUpSheep() {
  // Asks for the report, so a stored name of no model is logged here while the first model is
  // used.
  const SheepModel& model = ChosenSheep(true);
  const auto index = static_cast<size_t>(model.index);
  // A negative index becomes huge in the cast above, so this single comparison also refuses it; an
  // empty template in range is refused as well.
  if (index >= Sheeps.size() || !Sheeps[index]) {
    eng::Log::Error(std::string("no template for the submarine ") + model.name);
    return;
  }
  const eng::Vec3 at = BaseTransition::transition ? BaseTransition::_base.SpawnPoint : kStart;
  eng::GameObject* sub = eng::Instantiate(Sheeps[index], at, 0);
  // Stored before the PlayerControl check, so the field refers to the copy even if the wiring
  // stops there.
  sheep = sub;
  PlayerControl* pc = sub->GetComponentInChildren<PlayerControl>();
  if (!pc) {
    eng::Log::Error("the submarine template has no PlayerControl");
    return;
  }
  pc->Thrust = model.Thrust;
  pc->SwimControl = SwimControl;
  pc->LM = LM;
  pc->Contact = Contact;
  pc->_pathfinder = PathFinder;
  // From here on each scene object is optional: an unset reference skips its own wiring and leaves
  // the rest to go on.
  if (eng::MovingGrid* grid = proceduralGrid.Get()) grid->target = pc->transform();
  if (Generator* generator = Pr_generator.Get()) generator->Player = pc->transform();
  if (eng::VirtualCamera* v = VCamera.Get()) {
    // Follow comes before the snap, so that the camera jumps to the new submarine.
    v->follow = pc->transform();
    v->SnapToTarget();
  }
  if (Speedometer* s = L_Speedometr.Get()) {
    s->target = pc->GetComponent<eng::Rigidbody2D>();
    s->maxSpeed = model.maxSpeed;
  }
  // The three gauges share one class and differ in the field they are given: a body with a top
  // speed, a transform, or the PlayerControl.
  if (Speedometer* s = Glubinomer.Get()) s->Position = pc->transform();
  if (Speedometer* s = Fuelmetr.Get()) s->Pc = pc;
  if (CameraController* c = MC.Get()) c->player = pc;
  // Searched from the root of the copy, since the weapon need not lie beneath the PlayerControl
  // object.
  if (Weapoon* gun = sub->GetComponentInChildren<Weapoon>()) gun->CurrentBullet = ArrayBullet;
  for (const eng::Ref<RandomSpawner>& shoal : RSpawner)
    if (RandomSpawner* s = shoal.Get()) s->TargetPlayer = pc->transform();
}

SHEEP_COMPONENT(ShowSheep, [](eng::TypeBuilder<ShowSheep>& t) {
  t.Field("Sheeps", &ShowSheep::Sheeps);
  t.Field("ArrayBullet", &ShowSheep::ArrayBullet);
  t.Field("MC", &ShowSheep::MC);
  t.Field("SwimControl", &ShowSheep::SwimControl);
  t.Field("LM", &ShowSheep::LM);
  t.Field("L_Speedometr", &ShowSheep::L_Speedometr);
  t.Field("Glubinomer", &ShowSheep::Glubinomer);
  t.Field("Fuelmetr", &ShowSheep::Fuelmetr);
  t.Field("Contact", &ShowSheep::Contact);
  t.Field("VCamera", &ShowSheep::VCamera);
  t.Field("RSpawner", &ShowSheep::RSpawner);
  t.Field("proceduralGrid", &ShowSheep::proceduralGrid);
  t.Field("T_BestDepth", &ShowSheep::T_BestDepth);
  t.Field("Pr_generator", &ShowSheep::Pr_generator);
  t.Field("PathFinder", &ShowSheep::PathFinder);
  t.Field("startInventary", &ShowSheep::startInventary);
  t.Field("MyInventary", &ShowSheep::MyInventary);
  t.Field("sheep", &ShowSheep::sheep);
});

}  // namespace game
