/*
 * Eases camera objects toward the transforms they follow and lets one of them steer the main
 * camera. Enabling stamps a camera with a rising number and adds it to the render system's list;
 * Live searches that list by priority, then by stamp. LateUpdate moves a camera before asking
 * whether it is live, so one that takes over later has kept up with its target.
 */
#include "engine/render/virtual_camera.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/data/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

uint64_t enableCounter = 0;

// The share of the remaining distance to close in DT so that 99% is closed in SECONDS.
float DampShare(float seconds, float dt) {
  // Written as a negation so that a NaN snaps too, and zero is kept out of the division below.
  if (!(seconds > 0)) return 1;
  // With SECONDS 1 and DT 0.5, exp(-4.605 * 0.5) is 0.1 and the share 0.9; two such steps leave
  // 0.1 * 0.1, or 1%, just as a single step of one second does.
  return 1 - std::exp(std::log(0.01f) * dt / seconds);
}

}  // namespace

VirtualCamera* VirtualCamera::Live() {
  RenderSystem* rs = RenderSystem::Find();
  if (!rs) return nullptr;
  VirtualCamera* best = nullptr;
  for (VirtualCamera* v : rs->VirtualCameras())
    if (!best || v->priority > best->priority ||
        (v->priority == best->priority && v->enabledAt_ > best->enabledAt_))
      best = v;
  return best;
}

void VirtualCamera::SnapToTarget() {
  Transform* target = follow.Get();
  if (!target) return;
  Vec3 p = transform()->position();
  Vec2 to = target->position().xy() + offset;
  transform()->SetPosition({to.x, to.y, p.z});
}

void VirtualCamera::OnEnable() {
  enabledAt_ = ++enableCounter;
  if (RenderSystem* rs = RenderSystem::Find()) rs->AddVirtualCamera(this);
}

void VirtualCamera::OnDisable() {
  if (RenderSystem* rs = RenderSystem::Find()) rs->RemoveVirtualCamera(this);
}

void VirtualCamera::LateUpdate() {
  if (Transform* target = follow.Get()) {
    float dt = Time::deltaTime();
    Vec3 p = transform()->position();
    Vec2 to = target->position().xy() + offset;
    p.x += (to.x - p.x) * DampShare(damping.x, dt);
    p.y += (to.y - p.y) * DampShare(damping.y, dt);
    transform()->SetPosition(p);
  }
  if (!IsLive()) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  Vec3 at = transform()->position();
  Transform* ct = camera->transform();
  // When this component sits on the main camera's own object, the position set above is already
  // the camera's.
  if (ct != transform()) ct->SetPosition({at.x, at.y, ct->position().z});
  camera->orthographicSize = orthographicSize;
}

SHEEP_COMPONENT(VirtualCamera, [](TypeBuilder<VirtualCamera>& t) {
  t.Field("follow", &VirtualCamera::follow);
  t.Field("damping", &VirtualCamera::damping);
  t.Field("offset", &VirtualCamera::offset);
  t.Field("orthographicSize", &VirtualCamera::orthographicSize);
  t.Field("priority", &VirtualCamera::priority);
  t.Method("SnapToTarget", &VirtualCamera::SnapToTarget);
});

}  // namespace eng
