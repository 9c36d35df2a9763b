/*
 * Connects scene events and fixed steps to a PhysicsWorld and turns its contact reports into
 * component callbacks. A world lives from scene creation to scene destruction. Within a fixed
 * step, moved transforms go to the bodies, the world steps, poses are copied back, and the reports
 * go out last, when the world is no longer stepping. Objects are held as Refs and reports name
 * them by handle bits, so one that has been destroyed is found to be null at the time of use.
 */
#include "engine/physics/physics_system.h"
#include "engine/core/check.h"

#include <algorithm>

#include <filesystem>

#include "engine/data/asset_path.h"
#include "engine/data/data_error.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/collision_2d.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {
namespace {

// Set when a scene is created and cleared when it is destroyed, so Get fails its check outside
// that span.
PhysicsSystem* current = nullptr;

const bool registered = EngineSystems::Register("physics", 10, [] { return std::make_unique<PhysicsSystem>(); });

const PhysicsSettings& ProjectSettings() {
  // Static, because the caller receives a reference that must outlive this call.
  static PhysicsSettings fallback;
  // A bad file stops every scene load (ProjectFiles) and is reported there; the
  // engine's first, empty scene only needs a world.
  try {
    return PhysicsSettings::Project();
  } catch (const DataError&) {
    return fallback;
  }
}

template <class T>
T* Resolve(uint64_t bits) {
  // Null both when the lookup finds nothing and when the object found is not a T, so callers need
  // one test.
  return dynamic_cast<T*>(Object::Lookup(Handle::FromBits(bits)));
}

}  // namespace

PhysicsSystem& PhysicsSystem::Get() {
  SHEEP_CHECK(current, "no physics system: is an Engine running?");
  return *current;
}

bool PhysicsSystem::Exists() { return current && current->world_; }

void PhysicsSystem::OnSceneCreated(Scene&) {
  current = this;
  world_ = std::make_unique<PhysicsWorld>(ProjectSettings());
}

void PhysicsSystem::OnSceneDestroyed(Scene&) {
  statics_.clear();
  bodies_.clear();
  world_.reset();
  // Another system may have taken the pointer over since; its entry must stay.
  if (current == this) current = nullptr;
}

void PhysicsSystem::AddStatic(Collider2D* c) { statics_.push_back(Ref<Collider2D>(c)); }
void PhysicsSystem::RemoveStatic(Collider2D* c) {
  statics_.erase(std::remove(statics_.begin(), statics_.end(), Ref<Collider2D>(c)), statics_.end());
}
void PhysicsSystem::AddBody(Rigidbody2D* b) { bodies_.push_back(Ref<Rigidbody2D>(b)); }
void PhysicsSystem::RemoveBody(Rigidbody2D* b) {
  bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), Ref<Rigidbody2D>(b)), bodies_.end());
}

Collider2D* PhysicsSystem::reportingCollider() const { return reporting_.Get(); }

void PhysicsSystem::SyncToBodies() {
  // Game code that moved an object since the last step teleports its body.
  auto follow = [this](BodyHandle body, const Transform* t, uint64_t& synced) {
    // SyncFromBodies stores the version it wrote, so a transform moved by physics alone compares
    // equal here. Without this test each body would be teleported, and thereby woken, at every
    // step.
    if (!world_->IsValid(body) || t->version() == synced) return;
    world_->SetTransform(body, t->position().xy(), t->angle());
    // Stored even when the world refuses the pose, so a bad value is logged once per change and
    // not once per step.
    synced = t->version();
  };
  for (const Ref<Rigidbody2D>& ref : bodies_)
    if (Rigidbody2D* rb = ref.Get()) follow(rb->body_, rb->transform(), rb->syncedVersion_);
  for (const Ref<Collider2D>& ref : statics_)
    if (Collider2D* c = ref.Get()) follow(c->ownBody_, c->transform(), c->syncedVersion_);
}

void PhysicsSystem::SyncFromBodies() {
  for (const Ref<Rigidbody2D>& ref : bodies_) {
    Rigidbody2D* rb = ref.Get();
    // Static and unsimulated bodies are not moved by the step; their transforms stay the source of
    // the pose.
    if (!rb || !world_->IsValid(rb->body_) || rb->bodyType == BodyType::Static || !rb->simulated_) continue;
    Transform* t = rb->transform();
    Vec2 p = world_->GetPosition(rb->body_);
    // The simulation has no depth, so z is carried over from the transform.
    t->SetPosition({p.x, p.y, t->position().z});
    t->SetAngle(world_->GetAngle(rb->body_));
    // Read after both setters, or the next SyncToBodies would take this write for a move by game
    // code.
    rb->syncedVersion_ = t->version();
  }
}

void PhysicsSystem::FixedStep() {
  if (!world_) return;
  SyncToBodies();
  world_->Step(static_cast<float>(Time::fixedDeltaTime));
  SyncFromBodies();
  // The reports are a list of their own, so callbacks may change the world. Contacts that end
  // through such a change are reported after the next step.
  Report(world_->TakeReports());
  bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(), [](const Ref<Rigidbody2D>& r) { return !r; }),
                bodies_.end());
  statics_.erase(std::remove_if(statics_.begin(), statics_.end(), [](const Ref<Collider2D>& r) { return !r; }),
                 statics_.end());
}

namespace {

// The objects a report goes to: the collider's own and its body's, each once.
void ForEachReceiver(Collider2D* self, const std::function<void(Component*)>& call) {
  GameObject* objects[2] = {self->gameObject(), nullptr};
  if (Rigidbody2D* rb = self->attachedRigidbody(); rb && rb->gameObject() != objects[0]) objects[1] = rb->gameObject();
  for (GameObject* o : objects) {
    if (!o || !o->activeInHierarchy()) continue;
    std::vector<Component*> targets;
    // Callbacks may add or remove components, so the walk goes over a copy of the list.
    for (const auto& c : o->components()) targets.push_back(c.get());
    Ref<GameObject> alive(o);
    for (Component* c : targets) {
      if (!alive) return;
      if (c->isActiveAndEnabled()) call(c);
    }
  }
}

}  // namespace

void PhysicsSystem::Report(const std::vector<ContactReport>& reports) {
  for (const ContactReport& r : reports) {
    Collider2D* self = Resolve<Collider2D>(r.collider);
    if (!self) continue;  // nothing is told to a collider that is gone
    // May be null when the other side was destroyed before delivery; the receiver is still told.
    Collider2D* other = Resolve<Collider2D>(r.otherCollider);
    reporting_ = self;
    switch (r.event) {
      case ContactEvent::CollisionBegin:
      case ContactEvent::CollisionEnd: {
        Collision2D collision;
        collision.collider = other;
        // Seen from the receiver: collider is the other side, otherCollider its own.
        collision.otherCollider = self;
        collision.rigidbody = other ? other->attachedRigidbody() : nullptr;
        for (const ContactPoint& p : r.points)
          collision.contacts.push_back({p.point, p.normal, p.normalImpulse, p.tangentImpulse});
        bool begin = r.event == ContactEvent::CollisionBegin;
        ForEachReceiver(self, [&](Component* c) {
          if (begin)
            c->OnCollisionEnter2D(collision);
          else
            c->OnCollisionExit2D(collision);
        });
        break;
      }
      case ContactEvent::TriggerBegin:
        ForEachReceiver(self, [&](Component* c) { c->OnTriggerEnter2D(other); });
        break;
      case ContactEvent::TriggerEnd:
        ForEachReceiver(self, [&](Component* c) { c->OnTriggerExit2D(other); });
        break;
    }
  }
  reporting_ = nullptr;
}

GameObject* Collision2D::gameObject() const {
  // The body's object comes first, so a hit on a child collider names the object that moves.
  if (rigidbody) return rigidbody->gameObject();
  return collider ? collider->gameObject() : nullptr;
}

Transform* Collision2D::transform() const {
  GameObject* o = gameObject();
  return o ? o->transform() : nullptr;
}

}  // namespace eng
