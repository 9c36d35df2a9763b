/*
 * Carries out a script's requests on the running engine. It keeps no state of its own: objects are
 * looked up by name in the current scene on each call, so no pointer to one outlives the call.
 * Scripted pointers and window events both go to the one EventSystem.
 */
#include "app/session_host.h"

#include <fstream>

#include "engine/core/engine.h"
#include "engine/data/state_dump.h"
#include "engine/hud/event_system.h"
#include "engine/hud/joystick.h"
#include "engine/hud/rect_transform.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/render_system.h"

namespace app {

void SessionHost::SetJoystick(std::optional<eng::Vec2> value) { eng::Joystick::SetScriptedInput(value); }

void SessionHost::PointerDown(int pointer, eng::Vec2 p) { eng::EventSystem::Get().PointerDown(pointer, p); }
void SessionHost::PointerMove(int pointer, eng::Vec2 p) { eng::EventSystem::Get().PointerMove(pointer, p); }
void SessionHost::PointerUp(int pointer, eng::Vec2 p) { eng::EventSystem::Get().PointerUp(pointer, p); }

std::optional<eng::Vec2> SessionHost::HudObjectCentre(const std::string& name) {
  eng::GameObject* o = eng::CurrentScene().Find(name);
  if (!o) return std::nullopt;
  auto* rect = o->GetComponent<eng::RectTransform>();
  // An object without a RectTransform gives the same empty result as a missing one, so the script
  // runner reports both alike.
  if (!rect) return std::nullopt;
  return rect->ScreenCenter();
}

bool SessionHost::Screenshot(const std::string& file) { return eng::RenderSystem::Get().Screenshot(file); }

bool SessionHost::Dump(const std::string& file) {
  // Opening truncates a file that already exists, but does not create missing folders.
  std::ofstream out(file);
  if (!out) {
    eng::Log::Error("cannot write the dump to " + file);
    return false;
  }
  // Stored text comes from outside and need not be UTF-8: such bytes are written as U+FFFD.
  out << eng::DumpState(eng::CurrentScene()).dump(2, ' ', false, eng::Json::error_handler_t::replace) << '\n';
  return static_cast<bool>(out);
}

bool SessionHost::Place(const std::string& name, eng::Vec2 position, float angle) {
  eng::GameObject* o = eng::CurrentScene().Find(name);
  if (!o) return false;
  // A script gives only x and y, so the object keeps its own z.
  o->transform()->SetPosition({position.x, position.y, o->transform()->position().z});
  o->transform()->SetAngle(angle);
  // The body is optional. Where there is one, both velocities are cleared, or the object would
  // carry its old motion on from the new place.
  if (auto* body = o->GetComponent<eng::Rigidbody2D>()) {
    body->SetVelocity({0, 0});
    body->SetAngularVelocity(0);
  }
  return true;
}

void SessionHost::HandleEvent(const SDL_Event& event) { eng::EventSystem::Get().HandleEvent(event); }

}  // namespace app
