/*
 * Wraps a Box2D world behind generation-checked handles, angles in degrees and range checks on
 * incoming values. Bodies and colliders sit in reusable slots, and one collider may consist of
 * several fixtures, so contacts are counted per pair of colliders and an event is raised for the
 * first touch and the last separation. During a step the listener gathers events and contact
 * points; Step completes them, and TakeReports then turns each event into one report per side.
 * Mass is worked out by ApplyMass, which has to follow changes to a body's type, fixtures or
 * weight.
 */
#include "engine/physics/physics_world.h"
#include "engine/core/check.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/convex_decomposition.h"
#include "engine/physics/physics_limits.h"

namespace eng {
namespace {

static_assert(sizeof(uintptr_t) >= sizeof(uint64_t), "Box2D's user data must hold a 64-bit handle");

// The floor for half-widths and radii: a box of size 0 becomes 0.01 across, where Box2D would get
// a shape without area. It also decides when a capsule is too short to have a middle part.
constexpr float kMinExtent = 0.005f;
// Keeps the end point of a ray finite when the caller asks for an infinite length.
constexpr float kMaxRayLength = 1e6f;

b2Vec2 ToB2(Vec2 v) { return {v.x, v.y}; }

// A value computed by game code that Box2D cannot take is a mistake of ours: it is
// logged and the call does nothing, rather than Box2D stopping the process.
// Kept out of line: the check runs for every body at every step, the refusal hardly ever.
[[gnu::cold, gnu::noinline]] void Refuse(const char* what) {
  Log::Error(std::string("physics: refused ") + what + ": not finite or out of bounds");
}
inline bool Accept(bool ok, const char* what) {
  if (!ok) [[unlikely]]
    Refuse(what);
  return ok;
}
bool Fine(float v, float limit = PhysicsLimits::kMaxMagnitude) { return std::isfinite(v) && std::fabs(v) <= limit; }
bool Fine(Vec2 v, float limit = PhysicsLimits::kMaxMagnitude) { return Fine(v.x, limit) && Fine(v.y, limit); }
Vec2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

b2BodyType ToB2(BodyType type) {
  switch (type) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: return b2_dynamicBody;
  }
  // Reached only by a value outside the enumerators.
  return b2_dynamicBody;
}

// Box2D's filter bits are 16 wide, too few for 32 layers: a fixture keeps its
// layer number in categoryBits and the world's own filter asks the matrix.
int LayerOf(const b2Fixture* f) { return f->GetFilterData().categoryBits; }
// Layer 5 is stored as the number 5, not as bit 5 (32). Mask and group take no part in the
// decision, because Listener replaces Box2D's default filter, which is what would read them.
b2Filter FilterFor(int layer) {
  b2Filter filter;
  filter.categoryBits = static_cast<uint16_t>(layer);
  filter.maskBits = 0xFFFF;
  filter.groupIndex = 0;
  return filter;
}

uint64_t ColliderIdOf(b2Fixture* f) { return f->GetUserData().pointer; }
uint64_t OwnerOf(b2Fixture* f) { return f->GetBody()->GetUserData().pointer; }

// Box2D may present the two fixtures in either order, so the smaller id goes first: (7, 3) and (3,
// 7) both give (3, 7).
std::pair<uint64_t, uint64_t> PairKey(uint64_t a, uint64_t b) { return a < b ? std::pair{a, b} : std::pair{b, a}; }

// Covers the fields that are built into the fixtures' shapes. Layer, material and density are left
// out on purpose, since SetCollider can change those without making new fixtures.
bool SameGeometry(const ColliderDef& a, const ColliderDef& b) {
  return a.shape == b.shape && a.size == b.size && a.radius == b.radius && a.points == b.points &&
         a.direction == b.direction && a.offset == b.offset && a.angle == b.angle;
}

// Colliders on MASK's layers whose AABB meets BOX and that pass TEST, each once;
// only the first unless ALL.
template <typename Test>
std::vector<OverlapHit> Query(const b2World& world, const b2AABB& box, LayerMask mask, TriggerQuery triggers,
                              bool all, Test test) {
  struct Collect : b2QueryCallback {
    LayerMask mask;
    bool withTriggers = false, all = false;
    Test* test = nullptr;
    std::vector<OverlapHit> hits;
    bool ReportFixture(b2Fixture* f) override {
      // True tells Box2D to go on searching, so a fixture that fails is merely skipped. The cheap
      // tests come before the geometric one.
      if ((f->IsSensor() && !withTriggers) || !mask.Contains(LayerOf(f)) || !(*test)(f)) return true;
      uint64_t id = ColliderIdOf(f);
      // The pieces of one collider are separate fixtures and may each pass the test, so hits are
      // compared by collider id.
      bool seen = std::any_of(hits.begin(), hits.end(), [id](const OverlapHit& h) { return h.collider == id; });
      if (!seen) hits.push_back({id, OwnerOf(f)});
      // False ends the search. The single hit is then the first one Box2D's tree came upon, not
      // necessarily the nearest.
      return all;
    }
  } collect;
  collect.mask = mask;
  collect.withTriggers = triggers == TriggerQuery::Include;
  collect.all = all;
  collect.test = &test;
  world.QueryAABB(&collect, box);
  return std::move(collect.hits);
}

// The shape must already be in world coordinates, as it is tested under an identity transform. Its
// bounds only pick the candidates; b2TestOverlap then decides on the real shapes.
std::vector<OverlapHit> ShapeOverlaps(const b2World& world, const b2Shape& shape, LayerMask mask,
                                      TriggerQuery triggers, bool all) {
  b2Transform identity;
  identity.SetIdentity();
  b2AABB box;
  shape.ComputeAABB(&box, identity, 0);
  return Query(world, box, mask, triggers, all, [&](const b2Fixture* f) {
    // Child index 0 is enough, because CreatePieces makes only circles and polygons, which have a
    // single child.
    return b2TestOverlap(&shape, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform());
  });
}

b2CircleShape CircleAt(Vec2 center, float radius) {
  b2CircleShape circle;
  circle.m_p = ToB2(center);
  circle.m_radius = std::max(radius, kMinExtent);
  return circle;
}

}  // namespace

// These factories fill in the id, the shape and its placement. Layer, material, density and flags
// keep the defaults of ColliderDef until the caller sets them.
ColliderDef ColliderDef::Box(uint64_t id, Vec2 size, Vec2 offset, float angle) {
  ColliderDef d;
  d.id = id;
  d.shape = ColliderShape::Box;
  d.size = size;
  d.offset = offset;
  d.angle = angle;
  return d;
}

ColliderDef ColliderDef::Circle(uint64_t id, float radius, Vec2 offset) {
  ColliderDef d;
  d.id = id;
  d.shape = ColliderShape::Circle;
  d.radius = radius;
  d.offset = offset;
  return d;
}

ColliderDef ColliderDef::Polygon(uint64_t id, std::vector<Vec2> points, Vec2 offset) {
  ColliderDef d;
  d.id = id;
  d.shape = ColliderShape::Polygon;
  d.points = std::move(points);
  d.offset = offset;
  return d;
}

ColliderDef ColliderDef::Capsule(uint64_t id, Vec2 size, CapsuleDirection direction, Vec2 offset) {
  ColliderDef d;
  d.id = id;
  d.shape = ColliderShape::Capsule;
  d.size = size;
  d.direction = direction;
  d.offset = offset;
  return d;
}

namespace {

// The smallest width of a fixture's shape; 0 for shapes without an inside (edges, chains).
float Thickness(const b2Fixture& f) {
  const b2Shape* shape = f.GetShape();
  switch (shape->GetType()) {
    case b2Shape::e_circle: return 2 * shape->m_radius;
    case b2Shape::e_polygon: {
      const auto* polygon = static_cast<const b2PolygonShape*>(shape);
      b2Vec2 lo = polygon->m_vertices[0], hi = lo;
      for (int32 i = 1; i < polygon->m_count; ++i) {
        lo = b2Min(lo, polygon->m_vertices[i]);
        hi = b2Max(hi, polygon->m_vertices[i]);
      }
      return std::min(hi.x - lo.x, hi.y - lo.y) + 2 * shape->m_radius;
    }
    // A thickness of 0 makes the reach in NeedsSweep 0, and no movement is below that, so such a
    // contact keeps its sweep.
    default: return 0;
  }
}

// Whether a touching contact needs Box2D's continuous collision for the rest of the
// step: it does for bullets, and where the bodies moved, over the step of DT
// seconds, more than a quarter of the thinner fixture's width towards each other.
bool NeedsSweep(const b2Contact& contact, float dt) {
  const b2Fixture& fa = *contact.GetFixtureA();
  const b2Fixture& fb = *contact.GetFixtureB();
  const b2Body& a = *fa.GetBody();
  const b2Body& b = *fb.GetBody();
  if (a.IsBullet() || b.IsBullet()) return true;
  // Box2D sweeps only a dynamic body against a static or kinematic one.
  if (a.GetType() == b2_dynamicBody && b.GetType() == b2_dynamicBody) return true;
  // In radians, with both spins added as if they were opposed. With a step of 0.02 s the limit of
  // 0.25 is passed above 12.5 radians per second in total.
  float turned = (std::fabs(a.GetAngularVelocity()) + std::fabs(b.GetAngularVelocity())) * dt;
  if (turned > 0.25f) return true;
  // A circle of radius 0.5 against a box about 0.2 thick gives a reach of about 0.05; with a step
  // of 0.02 s the sweep is dropped below a relative speed of about 2.5.
  float reach = 0.25f * std::min(Thickness(fa), Thickness(fb));
  b2Vec2 moved = dt * (a.GetLinearVelocity() - b.GetLinearVelocity());
  // The whole relative motion counts, sliding included. Written as a negated less-than, so that
  // equality and NaN fall on the side that keeps the sweep.
  return !(moved.LengthSquared() < reach * reach);
}

}  // namespace

// Box2D's two callback interfaces in one object. It keeps no state of its own: contact events go
// to the world that owns it, and filter questions to that world's settings.
class PhysicsWorld::Listener : public b2ContactListener, public b2ContactFilter {
 public:
  explicit Listener(PhysicsWorld& world) : world_(world) {}
  void BeginContact(b2Contact* contact) override { world_.OnBegin(contact); }
  void EndContact(b2Contact* contact) override { world_.OnEnd(contact); }
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    // Impulses are recorded before the contact may be disabled below. Disabling lasts only for
    // this step, as Box2D enables a contact again when it next updates it.
    world_.OnPostSolve(contact, impulse);
    // The step just solved this touching contact; Box2D would sweep it once more
    // (continuous collision) for the rest of the step. That only matters where a body
    // could pass through the other within one step: for a slow one the sweep is left out.
    if (!NeedsSweep(*contact, world_.stepSeconds_)) contact->SetEnabled(false);
  }
  // Decides by the layer matrix alone, for triggers as well as for solid colliders.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world_.settings_.Collides(LayerOf(a), LayerOf(b));
  }

 private:
  PhysicsWorld& world_;
};

// The listener merely stores the reference, so it can be made before the Box2D world it will be
// attached to.
PhysicsWorld::PhysicsWorld(const PhysicsSettings& settings)
    : settings_(settings),
      listener_(std::make_unique<Listener>(*this)),
      world_(std::make_unique<b2World>(ToB2(settings.gravity))) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(listener_.get());
}

PhysicsWorld::~PhysicsWorld() {
  // The world frees its bodies without calling back; nothing is left to report.
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

Vec2 PhysicsWorld::Gravity() const { return FromB2(world_->GetGravity()); }
void PhysicsWorld::SetGravity(Vec2 gravity) {
  if (Accept(Fine(gravity, PhysicsLimits::kMaxGravity), "a gravity")) world_->SetGravity(ToB2(gravity));
}

void PhysicsWorld::Step(float dt) {
  SHEEP_CHECK(dt >= 0, "a step cannot go back in time");
  // Raised before stepping, so that OnBegin can tell pairs that began in this step from older
  // ones.
  ++stepNumber_;
  // NeedsSweep reads this from inside the Box2D step, so it must be set first.
  stepSeconds_ = dt;
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  // A contact the solver did not visit (a zero step) still reports where it touches.
  for (auto& [contact, pending] : pending_) {
    // PostSolve has already placed the points of the solved ones; adding them here would count
    // their impulses twice.
    if (pending.solved) continue;
    // With no solver result to go by, the impulses stored in the contact's own manifold are used.
    const b2Manifold* m = contact->GetManifold();
    float normal[b2_maxManifoldPoints], tangent[b2_maxManifoldPoints];
    for (int i = 0; i < m->pointCount; ++i) {
      normal[i] = m->points[i].normalImpulse;
      tangent[i] = m->points[i].tangentImpulse;
    }
    AddPoints(contact, pending, m->pointCount, normal, tangent);
  }
  // The keys are raw contact pointers that Box2D may free later, so nothing is kept beyond the
  // step. OnEnd drops a single entry early for the same reason.
  pending_.clear();
}

std::vector<ContactReport> PhysicsWorld::TakeReports() {
  std::vector<ContactReport> reports;
  reports.reserve(events_.size() * 2);
  // Stored normals point from side a to side b. Each receiver gets the normal pointing at itself:
  // with a to the left of b the stored normal is (1, 0), b's report keeps it and a's gets (-1, 0).
  for (PairEvent& e : events_) {
    ContactReport forA{e.event, e.a.collider, e.a.body, e.b.collider, e.b.body, e.points};
    for (ContactPoint& p : forA.points) p.normal = -p.normal;
    reports.push_back(std::move(forA));
    // The points may be moved out only now, since the report for side a took its copy first.
    reports.push_back({e.event, e.b.collider, e.b.body, e.a.collider, e.a.body, std::move(e.points)});
  }
  // Must not happen during a step, because pending entries hold indices into this list. Indices
  // left in older pairs do no harm: OnBegin uses them only when the pair began in the current
  // step.
  events_.clear();
  return reports;
}

// Contacts -------------------------------------------------------------------

void PhysicsWorld::OnBegin(b2Contact* contact) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Side a{ColliderIdOf(fa), OwnerOf(fa)};
  Side b{ColliderIdOf(fb), OwnerOf(fb)};
  bool trigger = fa->IsSensor() || fb->IsSensor();
  // A pair not seen before is inserted here and removed by OnEnd when its last contact goes.
  PairState& pair = pairs_[PairKey(a.collider, b.collider)];
  // Counts touching fixture contacts, not colliders. A capsule whose box and one end circle both
  // reach a floor counts to 2 yet raises one begin event, and the end event waits until both have
  // parted.
  if (pair.touching++ == 0) {
    pair.trigger = trigger;
    pair.beginStep = stepNumber_;
    // An index rather than a pointer, as the list may reallocate while further events are added in
    // this step.
    pair.beginEvent = events_.size();
    events_.push_back({trigger ? ContactEvent::TriggerBegin : ContactEvent::CollisionBegin, a, b, {}});
  }
  // Pieces of the pair that begin in the same step as the pair add their points.
  if (!pair.trigger && !trigger && pair.beginStep == stepNumber_) {
    PendingBegin pending;
    pending.event = pair.beginEvent;
    // A later contact of the pair may list its fixtures the other way round. If the event has
    // collider 3 as side a and this contact starts with 7, its normal has to be reversed to match
    // the event.
    pending.flip = events_[pair.beginEvent].a.collider != a.collider;
    pending_[contact] = pending;
  }
}

void PhysicsWorld::OnEnd(b2Contact* contact) {
  // The contact may be gone after this call, so Step must not find it among the pending ones.
  pending_.erase(contact);
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  Side a{ColliderIdOf(fa), OwnerOf(fa)};
  Side b{ColliderIdOf(fb), OwnerOf(fb)};
  auto it = pairs_.find(PairKey(a.collider, b.collider));
  SHEEP_CHECK(it != pairs_.end(), "a contact ended that never began");
  if (it == pairs_.end() || --it->second.touching > 0) return;
  // The kind is the one stored at the begin, so both events of a pair agree. The sides may be
  // swapped compared with the begin event, which makes no difference to receivers, as both get a
  // report.
  events_.push_back({it->second.trigger ? ContactEvent::TriggerEnd : ContactEvent::CollisionEnd, a, b, {}});
  // With the entry gone, a new touch counts from 0 again and raises a fresh begin event, even
  // within the same step.
  pairs_.erase(it);
}

void PhysicsWorld::OnPostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
  auto it = pending_.find(contact);
  // Box2D calls this for solved contacts in general; only those of pairs that began in this step
  // are awaiting points.
  if (it == pending_.end()) return;
  AddPoints(contact, it->second, impulse->count, impulse->normalImpulses, impulse->tangentImpulses);
}

// The first solver pass places the points; later passes of the same step
// (continuous collision's sub-steps) add their impulses to them.
void PhysicsWorld::AddPoints(b2Contact* contact, PendingBegin& pending, int count, const float* normalImpulses,
                             const float* tangentImpulses) {
  std::vector<ContactPoint>& points = events_[pending.event].points;
  if (pending.solved) {
    // A later pass may bring another number of points than the first, so only those both have are
    // summed.
    for (int i = 0; i < std::min(count, pending.pointCount); ++i) {
      points[pending.firstPoint + i].normalImpulse += normalImpulses[i];
      points[pending.firstPoint + i].tangentImpulse += tangentImpulses[i];
    }
    return;
  }
  b2WorldManifold world;
  contact->GetWorldManifold(&world);
  Vec2 normal = FromB2(world.normal);
  if (pending.flip) normal = -normal;
  pending.solved = true;
  // Several pieces append to the same event, so each contact remembers where its own points start.
  // If one piece added 2 points, the next starts at index 2 and later impulses go to the right
  // entries.
  pending.firstPoint = points.size();
  pending.pointCount = std::min(count, contact->GetManifold()->pointCount);
  for (int i = 0; i < pending.pointCount; ++i) {
    points.push_back({FromB2(world.points[i]), normal, normalImpulses[i], tangentImpulses[i]});
  }
}

// Bodies ---------------------------------------------------------------------

BodyHandle PhysicsWorld::CreateBody(const BodyDef& wanted) {
  SHEEP_CHECK(!world_->IsLocked(), "bodies cannot be created while the world steps");
  // A copy, because a definition with a bad value is replaced below.
  BodyDef def = wanted;
  if (std::string problem = BodyProblem(def); !problem.empty()) {
    Log::Error("physics: a body with its " + problem + " is made at rest at the origin with default values");
    // Only the owner, the type and the flags are carried over; every number falls back to its
    // default, so the body exists and its handle works.
    BodyDef plain;
    plain.owner = def.owner;
    plain.type = def.type;
    plain.fixedRotation = def.fixedRotation;
    plain.bullet = def.bullet;
    plain.neverSleeps = def.neverSleeps;
    plain.simulated = def.simulated;
    def = plain;
  }
  b2BodyDef bd;
  bd.type = ToB2(def.type);
  bd.position = ToB2(def.position);
  bd.angle = def.angle * Mathf::Deg2Rad;
  bd.linearVelocity = ToB2(def.linearVelocity);
  bd.angularVelocity = def.angularVelocity * Mathf::Deg2Rad;
  bd.linearDamping = def.linearDrag;
  bd.angularDamping = def.angularDrag;
  bd.fixedRotation = def.fixedRotation;
  bd.bullet = def.bullet;
  bd.allowSleep = !def.neverSleeps;
  bd.enabled = def.simulated;
  bd.gravityScale = def.gravityScale;
  bd.userData.pointer = static_cast<uintptr_t>(def.owner);

  // Freed slots are used again. DestroyBody has already raised their generation, so handles to the
  // former body do not match the new one.
  uint32_t index;
  if (!freeBodies_.empty()) {
    index = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    index = static_cast<uint32_t>(bodies_.size());
    bodies_.emplace_back();
  }
  // Taken after the list may have grown, since growth would leave an earlier reference dangling.
  BodySlot& slot = bodies_[index];
  slot.body = world_->CreateBody(&bd);
  // Box2D is not given these values directly; ApplyMass reads them from the slot whenever the mass
  // is worked out again.
  slot.mass = def.mass;
  slot.inertia = def.inertia;
  ++liveBodies_;
  ApplyMass(slot);
  return {index, slot.generation};
}

void PhysicsWorld::DestroyBody(BodyHandle handle) {
  BodySlot& slot = BodyAt(handle);
  // Box2D ends the body's touching contacts here, while its fixtures still exist.
  world_->DestroyBody(slot.body);
  for (uint32_t c : slot.colliders) {
    // Box2D has freed the fixtures together with the body, so the pointers are just dropped;
    // DestroyPieces would free them a second time.
    colliders_[c].fixtures.clear();
    ReleaseCollider(c);
  }
  slot.colliders.clear();
  slot.body = nullptr;
  // Old handles stop matching. A generation that wraps round skips 0, which stands for no handle.
  if (++slot.generation == 0) slot.generation = 1;
  freeBodies_.push_back(handle.index);
  --liveBodies_;
}

// Handle checks stay debug-only: every body and collider access of every step passes here,
// and the callers outside the world test IsValid first.
b2Body* PhysicsWorld::Body(BodyHandle h) const {
  assert(IsValid(h) && "a body handle of a destroyed body or of another world");
  return bodies_[h.index].body;
}

PhysicsWorld::BodySlot& PhysicsWorld::BodyAt(BodyHandle h) {
  assert(IsValid(h) && "a body handle of a destroyed body or of another world");
  return bodies_[h.index];
}

uint64_t PhysicsWorld::Owner(BodyHandle body) const { return Body(body)->GetUserData().pointer; }

BodyType PhysicsWorld::GetType(BodyHandle body) const {
  switch (Body(body)->GetType()) {
    case b2_staticBody: return BodyType::Static;
    case b2_kinematicBody: return BodyType::Kinematic;
    case b2_dynamicBody: return BodyType::Dynamic;
  }
  return BodyType::Dynamic;
}

void PhysicsWorld::SetType(BodyHandle body, BodyType type) {
  Body(body)->SetType(ToB2(type));
  // Box2D recomputes the mass on a change of type, from fixtures that carry no density. This puts
  // back the mass from the slot, including one set while the body was not dynamic.
  ApplyMass(BodyAt(body));
}

Vec2 PhysicsWorld::GetPosition(BodyHandle body) const { return FromB2(Body(body)->GetPosition()); }
float PhysicsWorld::GetAngle(BodyHandle body) const { return Body(body)->GetAngle() * Mathf::Rad2Deg; }

void PhysicsWorld::SetTransform(BodyHandle body, Vec2 position, float angle) {
  b2Body* b = Body(body);
  if (!Accept(Fine(position, PhysicsLimits::kMaxCoordinate) && Fine(angle, PhysicsLimits::kMaxAngle), "a move"))
    return;
  // A jump, not a movement: nothing between the old and the new place is touched, and the velocity
  // is kept.
  b->SetTransform(ToB2(position), angle * Mathf::Deg2Rad);
  // Box2D does not wake a body for this, and a sleeping one would hang at its new place without
  // falling or beginning contacts.
  b->SetAwake(true);
}

Vec2 PhysicsWorld::GetWorldCenterOfMass(BodyHandle body) const { return FromB2(Body(body)->GetWorldCenter()); }
Vec2 PhysicsWorld::GetLinearVelocity(BodyHandle body) const { return FromB2(Body(body)->GetLinearVelocity()); }
void PhysicsWorld::SetLinearVelocity(BodyHandle body, Vec2 v) {
  if (Accept(Fine(v), "a velocity")) Body(body)->SetLinearVelocity(ToB2(v));
}
float PhysicsWorld::GetAngularVelocity(BodyHandle body) const {
  return Body(body)->GetAngularVelocity() * Mathf::Rad2Deg;
}
void PhysicsWorld::SetAngularVelocity(BodyHandle body, float degreesPerSecond) {
  if (Accept(Fine(degreesPerSecond), "an angular velocity"))
    Body(body)->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

float PhysicsWorld::GetMass(BodyHandle body) const { return Body(body)->GetMass(); }
void PhysicsWorld::SetMass(BodyHandle body, float mass) {
  SHEEP_CHECK(mass >= 0, "a mass cannot be negative");
  if (!Accept(Fine(mass, PhysicsLimits::kMaxMass), "a mass")) return;
  BodySlot& slot = BodyAt(body);
  // Zero is allowed and means no explicit mass: ApplyMass then goes back to the densities of the
  // colliders.
  slot.mass = mass;
  ApplyMass(slot);
}

float PhysicsWorld::GetInertia(BodyHandle body) const {
  // Box2D's inertia is about the body origin; ours about the centre of mass.
  b2Body* b = Body(body);
  // The parallel axis theorem, taking off mass times squared distance. For a mass of 2 with its
  // centre 3 from the origin, an inertia of 20 about the origin is 20 - 18 = 2 about the centre.
  return b->GetInertia() - b->GetMass() * b2Dot(b->GetLocalCenter(), b->GetLocalCenter());
}
void PhysicsWorld::SetInertia(BodyHandle body, float inertia) {
  SHEEP_CHECK(inertia >= 0, "an inertia cannot be negative");
  if (!Accept(Fine(inertia), "an inertia")) return;
  BodySlot& slot = BodyAt(body);
  // Zero clears the explicit value, so ApplyMass derives the inertia from the pieces again.
  slot.inertia = inertia;
  ApplyMass(slot);
}

// Box2D sums the pieces' masses; a capsule's box and circles overlap, so an
// explicit mass rescales what the pieces give (keeping their centre and the shape
// of their inertia) instead. Box2D leaves a body without pieces massless, and a
// massless body ignores gravity and forces: it weighs 1 kg instead. Box2D's own
// fixtures carry no density, or Box2D would work the mass out itself on every new
// piece and stop the process where rounding leaves a small piece far from the
// body's origin without inertia: the mass is worked out here alone.
void PhysicsWorld::ApplyMass(BodySlot& slot) {
  b2Body* b = slot.body;
  // Box2D gives other types no mass. The wanted values wait in the slot until SetType makes the
  // body dynamic.
  if (b->GetType() != b2_dynamicBody) return;
  // Whatever changed the mass changed the body's shape or weight: a sleeping body
  // must notice (fall without its collider, begin the contacts of a new one).
  b->SetAwake(true);
  float pieceMass = 0, pieceInertia = 0;
  b2Vec2 weighted(0, 0);
  for (uint32_t c : slot.colliders) {
    const ColliderSlot& collider = colliders_[c];
    if (collider.def.density <= 0) continue;
    // Trigger fixtures weigh like solid ones. A disabled or refused collider has no fixtures and
    // adds nothing.
    for (b2Fixture* f : collider.fixtures) {
      b2MassData md;
      f->GetShape()->ComputeMass(&md, collider.def.density);
      pieceMass += md.mass;
      weighted += md.mass * md.center;
      // Box2D gives this about the body's origin, like the other pieces', so the values can simply
      // be added.
      pieceInertia += md.I;
    }
  }
  // Example, with pieces taken as points: masses 1 at x = 0 and 3 at x = 4 give 12 / 4 = 3 for the
  // centre.
  b2Vec2 center = pieceMass > 0 ? (1.0f / pieceMass) * weighted : b2Vec2(0, 0);
  // In the same example the inertia about the origin is 3 * 16 = 48, and about the centre 48 - 4 *
  // 9 = 12. Without weighing pieces it is 0, and the body does not turn unless an inertia was set.
  float aboutCenter = pieceMass > 0 ? pieceInertia - pieceMass * b2Dot(center, center) : 0;
  // An explicit mass wins over the sum of the pieces, and 1 is used when there is neither.
  float mass = slot.mass > 0 ? slot.mass : (pieceMass > 0 ? pieceMass : 1);
  // Inertia grows in proportion to mass: an explicit mass of 8 over pieces weighing 4 turns the 12
  // into 24.
  if (pieceMass > 0) aboutCenter *= mass / pieceMass;
  // Comes after the scaling, so that an explicit inertia is used exactly as given.
  if (slot.inertia > 0) aboutCenter = slot.inertia;
  b2MassData md;
  md.mass = mass;
  md.center = center;
  // Box2D expects the inertia about the body's origin. The example ends at 24 + 8 * 9 = 96, which
  // GetInertia turns back into 24.
  float shift = mass * b2Dot(center, center);
  // With a mass of 1 and its centre 1000 from the origin the shift is a million, so an inertia
  // about the centre below about 10 counts as lost in the test that follows.
  md.I = aboutCenter + shift;
  // Box2D takes the shift back off and insists that what is left is positive; an
  // inertia lost in the rounding of the shift means the body does not turn.
  if (!(aboutCenter > 1e-5f * md.I)) md.I = 0;
  b->SetMassData(&md);
}

float PhysicsWorld::GetGravityScale(BodyHandle body) const { return Body(body)->GetGravityScale(); }
void PhysicsWorld::SetGravityScale(BodyHandle body, float scale) {
  b2Body* b = Body(body);
  // Fine looks at the size only, so negative scales pass and make a body rise.
  if (!Accept(Fine(scale, PhysicsLimits::kMaxGravityScale), "a gravity scale")) return;
  b->SetGravityScale(scale);
  b->SetAwake(true);
}
float PhysicsWorld::GetLinearDrag(BodyHandle body) const { return Body(body)->GetLinearDamping(); }
void PhysicsWorld::SetLinearDrag(BodyHandle body, float drag) {
  // The first test turns away negative drag, which would speed a body up; NaN fails it as well.
  if (Accept(drag >= 0 && Fine(drag, PhysicsLimits::kMaxDrag), "a drag")) Body(body)->SetLinearDamping(drag);
}
float PhysicsWorld::GetAngularDrag(BodyHandle body) const { return Body(body)->GetAngularDamping(); }
void PhysicsWorld::SetAngularDrag(BodyHandle body, float drag) {
  if (Accept(drag >= 0 && Fine(drag, PhysicsLimits::kMaxDrag), "a drag")) Body(body)->SetAngularDamping(drag);
}
bool PhysicsWorld::IsFixedRotation(BodyHandle body) const { return Body(body)->IsFixedRotation(); }
void PhysicsWorld::SetFixedRotation(BodyHandle body, bool fixed) {
  // Box2D recomputes the mass from the fixtures here: put an explicit one back.
  Body(body)->SetFixedRotation(fixed);
  ApplyMass(BodyAt(body));
}
bool PhysicsWorld::IsBullet(BodyHandle body) const { return Body(body)->IsBullet(); }
void PhysicsWorld::SetBullet(BodyHandle body, bool bullet) { Body(body)->SetBullet(bullet); }
bool PhysicsWorld::IsSimulated(BodyHandle body) const { return Body(body)->IsEnabled(); }
void PhysicsWorld::SetSimulated(BodyHandle body, bool simulated) {
  b2Body* b = Body(body);
  // Switching off makes Box2D drop the body's contacts, so pairs that were touching get their end
  // events.
  b->SetEnabled(simulated);
  // A body switched off while asleep would stay asleep, and a sleeping body's new
  // contacts never begin.
  if (simulated) b->SetAwake(true);
}
bool PhysicsWorld::IsAwake(BodyHandle body) const { return Body(body)->IsAwake(); }

// Forces and torques add up in Box2D and act during the next step. The impulse calls further down
// change the velocity at once. Both wake a sleeping body, which is what the last argument asks
// for.
void PhysicsWorld::AddForce(BodyHandle body, Vec2 force) {
  if (Accept(Fine(force), "a force")) Body(body)->ApplyForceToCenter(ToB2(force), true);
}
void PhysicsWorld::AddForceAtPosition(BodyHandle body, Vec2 force, Vec2 worldPoint) {
  if (Accept(Fine(force) && Fine(worldPoint, PhysicsLimits::kMaxCoordinate), "a force"))
    Body(body)->ApplyForce(ToB2(force), ToB2(worldPoint), true);
}
void PhysicsWorld::AddTorque(BodyHandle body, float torque) {
  if (Accept(Fine(torque), "a torque")) Body(body)->ApplyTorque(torque, true);
}
void PhysicsWorld::ApplyImpulse(BodyHandle body, Vec2 impulse) {
  if (Accept(Fine(impulse), "an impulse")) Body(body)->ApplyLinearImpulseToCenter(ToB2(impulse), true);
}
void PhysicsWorld::ApplyImpulseAtPosition(BodyHandle body, Vec2 impulse, Vec2 worldPoint) {
  if (Accept(Fine(impulse) && Fine(worldPoint, PhysicsLimits::kMaxCoordinate), "an impulse"))
    Body(body)->ApplyLinearImpulse(ToB2(impulse), ToB2(worldPoint), true);
}
void PhysicsWorld::ApplyAngularImpulse(BodyHandle body, float impulse) {
  if (Accept(Fine(impulse), "an angular impulse")) Body(body)->ApplyAngularImpulse(impulse, true);
}

// Colliders ------------------------------------------------------------------

ColliderHandle PhysicsWorld::AddCollider(BodyHandle body, const ColliderDef& def) {
  SHEEP_CHECK(!world_->IsLocked(), "colliders cannot be added while the world steps");
  SHEEP_CHECK(def.layer >= 0 && def.layer < PhysicsSettings::kLayerCount, "a layer is 0..31");
  // Ids must be unique because contact pairs and query hits identify a collider by its id alone;
  // two with the same id would share one touch count.
  SHEEP_CHECK(!colliderById_.contains(def.id), "another live collider of this world has this id");
  BodySlot& owner = BodyAt(body);
  uint32_t index;
  if (!freeColliders_.empty()) {
    index = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    index = static_cast<uint32_t>(colliders_.size());
    colliders_.emplace_back();
  }
  ColliderSlot& slot = colliders_[index];
  slot.def = def;
  slot.body = body.index;
  slot.live = true;
  // Has to precede ApplyMass, which finds the pieces through this list.
  owner.colliders.push_back(index);
  colliderById_[def.id] = index;
  // May create no fixtures, for a disabled or unusable definition. The collider is still live, and
  // a later SetCollider can give it a shape.
  CreatePieces(slot);
  ApplyMass(owner);
  return {index, slot.generation};
}

void PhysicsWorld::DestroyCollider(ColliderHandle handle) {
  ColliderSlot& slot = ColliderAt(handle);
  BodySlot& owner = bodies_[slot.body];
  // Runs while the slot still names its body, and lets the end events be raised from fixtures that
  // still exist.
  DestroyPieces(slot);
  // If the index stayed in the list, a later collider reusing the slot would add its weight to
  // this body too.
  std::erase(owner.colliders, handle.index);
  ReleaseCollider(handle.index);
  ApplyMass(owner);
}

void PhysicsWorld::ReleaseCollider(uint32_t index) {
  ColliderSlot& slot = colliders_[index];
  // Needs the old id, so it comes before the definition is reset.
  colliderById_.erase(slot.def.id);
  slot.def = ColliderDef();
  slot.live = false;
  if (++slot.generation == 0) slot.generation = 1;
  freeColliders_.push_back(index);
}

bool PhysicsWorld::IsValid(ColliderHandle h) const {
  return h.generation != 0 && h.index < colliders_.size() && colliders_[h.index].generation == h.generation &&
         colliders_[h.index].live;
}

// Debug-only, as Body's.
PhysicsWorld::ColliderSlot& PhysicsWorld::ColliderAt(ColliderHandle h) {
  assert(IsValid(h) && "a collider handle of a destroyed collider or of another world");
  return colliders_[h.index];
}

const PhysicsWorld::ColliderSlot& PhysicsWorld::ColliderAt(ColliderHandle h) const {
  assert(IsValid(h) && "a collider handle of a destroyed collider or of another world");
  return colliders_[h.index];
}

const ColliderDef& PhysicsWorld::GetCollider(ColliderHandle collider) const { return ColliderAt(collider).def; }

BodyHandle PhysicsWorld::ColliderBody(ColliderHandle collider) const {
  uint32_t body = ColliderAt(collider).body;
  // The body's current generation is the right one, because a body releases its colliders when
  // destroyed; a live collider implies a live body.
  return {body, bodies_[body].generation};
}

// One collider can be several fixtures: three for a capsule at least 0.01 longer than wide, one
// per convex part for a polygon, none while disabled or refused.
int PhysicsWorld::PieceCount(ColliderHandle collider) const {
  return static_cast<int>(ColliderAt(collider).fixtures.size());
}

void PhysicsWorld::SetCollider(ColliderHandle handle, const ColliderDef& def) {
  SHEEP_CHECK(!world_->IsLocked(), "colliders cannot change while the world steps");
  SHEEP_CHECK(def.layer >= 0 && def.layer < PhysicsSettings::kLayerCount, "a layer is 0..31");
  ColliderSlot& slot = ColliderAt(handle);
  SHEEP_CHECK(def.id == slot.def.id, "a collider keeps its id");
  BodySlot& owner = bodies_[slot.body];
  // Fixtures cannot take on these changes, so they are made anew. Pairs that were touching get an
  // end event now, and a begin event at the next step if they still touch.
  if (!SameGeometry(def, slot.def) || def.trigger != slot.def.trigger || def.enabled != slot.def.enabled) {
    DestroyPieces(slot);
    slot.def = def;
    CreatePieces(slot);
    ApplyMass(owner);
    return;
  }
  bool material = def.friction != slot.def.friction || def.restitution != slot.def.restitution;
  bool density = def.density != slot.def.density;
  for (b2Fixture* f : slot.fixtures) {
    f->SetFriction(def.friction);
    f->SetRestitution(def.restitution);
    // Setting a filter makes Box2D judge the existing contacts again, so it is done only for a
    // real change of layer.
    if (def.layer != slot.def.layer) f->SetFilterData(FilterFor(def.layer));
  }
  // Stored after the comparisons above, which need the old values.
  slot.def = def;
  // Touching contacts keep the mixed friction and bounce they began with otherwise.
  if (material) {
    for (b2ContactEdge* e = owner.body->GetContactList(); e; e = e->next) {
      b2Contact* c = e->contact;
      // The list holds the contacts of all the body's colliders; only those that involve this one
      // are mixed again.
      if (ColliderIdOf(c->GetFixtureA()) == def.id || ColliderIdOf(c->GetFixtureB()) == def.id) {
        c->ResetFriction();
        c->ResetRestitution();
      }
    }
  }
  if (density) ApplyMass(owner);
  owner.body->SetAwake(true);  // a new layer's contacts begin only on an awake body
}

void PhysicsWorld::SetColliderEnabled(ColliderHandle handle, bool enabled) {
  // A copy, because SetCollider finds out what changed by comparing with the stored definition.
  ColliderDef def = ColliderAt(handle).def;
  def.enabled = enabled;
  SetCollider(handle, def);
}

void PhysicsWorld::CreatePieces(ColliderSlot& slot) {
  const ColliderDef& def = slot.def;
  if (!def.enabled) return;
  if (std::string problem = ColliderProblem(def); !problem.empty()) {
    Log::Error("physics: a collider with its " + problem + " touches nothing");
    return;
  }
  b2Body* body = bodies_[slot.body].body;
  b2FixtureDef fd;
  fd.friction = def.friction;
  fd.restitution = def.restitution;
  fd.density = 0;  // see ApplyMass
  fd.isSensor = def.trigger;
  fd.filter = FilterFor(def.layer);
  fd.userData.pointer = static_cast<uintptr_t>(def.id);
  auto add = [&](const b2Shape& shape) {
    // The shape may be a local of the caller, since Box2D clones it when the fixture is created.
    fd.shape = &shape;
    slot.fixtures.push_back(body->CreateFixture(&fd));
  };
  float turn = def.angle * Mathf::Deg2Rad;
  // The angle turns the shape about its own origin and the offset is added afterwards, so turning
  // a collider does not swing it round the body.
  b2Rot rot(turn);
  b2Vec2 offset = ToB2(def.offset);
  auto circle = [&](b2Vec2 center, float radius) {
    b2CircleShape c;
    c.m_p = center;
    c.m_radius = std::max(radius, kMinExtent);
    add(c);
  };

  switch (def.shape) {
    case ColliderShape::Box: {
      b2PolygonShape box;
      box.SetAsBox(std::max(def.size.x * 0.5f, kMinExtent), std::max(def.size.y * 0.5f, kMinExtent), offset, turn);
      add(box);
      break;
    }
    case ColliderShape::Circle:
      circle(offset, def.radius);
      break;
    case ColliderShape::Capsule: {
      bool vertical = def.direction == CapsuleDirection::Vertical;
      // The size is the outer one, round ends included. A vertical capsule of 1 by 3 has a radius
      // of 0.5 and a half of 1: a box of 1 by 2 with circles centred 1 above and 1 below the
      // middle.
      float across = vertical ? def.size.x : def.size.y;
      float along = vertical ? def.size.y : def.size.x;
      float radius = std::max(across * 0.5f, kMinExtent);
      float half = (along - across) * 0.5f;
      // Covers capsules as long as wide, or shorter, where half is 0 or negative and the box would
      // have no area. The width across sets the circle.
      if (half < kMinExtent) {
        circle(offset, radius);
        break;
      }
      b2PolygonShape box;
      box.SetAsBox(vertical ? radius : half, vertical ? half : radius, offset, turn);
      add(box);
      // Leads from the middle to one end in body coordinates. With a half of 1, a vertical capsule
      // turned by 90 degrees gets (-1, 0) in place of (0, 1).
      b2Vec2 axis = b2Mul(rot, vertical ? b2Vec2(0, half) : b2Vec2(half, 0));
      circle(offset + axis, radius);
      circle(offset - axis, radius);
      break;
    }
    case ColliderShape::Polygon: {
      // Box2D polygons must be convex and small, so an outline may become several fixtures. No
      // piece may have more than b2_maxPolygonVertices points, the size of the array below.
      ConvexDecomposition pieces = DecomposePolygon(def.points);
      for (const std::vector<Vec2>& piece : pieces.pieces) {
        b2Vec2 corners[b2_maxPolygonVertices];
        for (size_t i = 0; i < piece.size(); ++i) corners[i] = offset + b2Mul(rot, ToB2(piece[i]));
        b2PolygonShape polygon;
        polygon.Set(corners, static_cast<int32>(piece.size()));
        add(polygon);
      }
      break;
    }
  }
}

// Box2D recomputes the body's mass from the remaining fixtures, which have no density, so callers
// follow up with ApplyMass.
void PhysicsWorld::DestroyPieces(ColliderSlot& slot) {
  b2Body* body = bodies_[slot.body].body;
  // Box2D ends each touching contact of the fixture here.
  for (b2Fixture* f : slot.fixtures) body->DestroyFixture(f);
  // Box2D has freed the fixtures; pointers left here would be used by the next ApplyMass.
  slot.fixtures.clear();
}

// Queries --------------------------------------------------------------------

std::optional<RayHit> PhysicsWorld::RayCast(Vec2 origin, Vec2 direction, float length, LayerMask mask) const {
  Vec2 unit = direction.Normalized();
  // The negated comparison also turns away a NaN length. A direction without length gives no ray.
  if (!(length > 0) || unit == Vec2{}) return std::nullopt;
  length = std::min(length, kMaxRayLength);

  struct Closest : b2RayCastCallback {
    LayerMask mask;
    b2Fixture* fixture = nullptr;
    b2Vec2 point, normal;
    float fraction = 1;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
      // Minus one tells Box2D to pass over this fixture without shortening the ray, so triggers
      // and other layers hide nothing behind them.
      if (f->IsSensor() || !mask.Contains(LayerOf(f))) return -1;
      fixture = f;
      point = p;
      normal = n;
      fraction = fr;
      return fr;  // clip the ray: only nearer fixtures are reported from now on
    }
  } closest;
  closest.mask = mask;
  world_->RayCast(&closest, ToB2(origin), ToB2(origin + unit * length));
  if (!closest.fixture) return std::nullopt;
  // The distance is the fraction of the length actually cast: a hit at 0.25 of a ray of 20 is 5
  // away. For a ray cut to kMaxRayLength, the fraction refers to the cut length.
  return RayHit{ColliderIdOf(closest.fixture), OwnerOf(closest.fixture), FromB2(closest.point),
                FromB2(closest.normal), closest.fraction * length, closest.fraction};
}

std::optional<OverlapHit> PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, TriggerQuery triggers) const {
  b2Vec2 p = ToB2(point);
  b2AABB box;
  // A square of 0.01 around the point only finds candidates; TestPoint then decides for the exact
  // point.
  box.lowerBound = p - b2Vec2(kMinExtent, kMinExtent);
  box.upperBound = p + b2Vec2(kMinExtent, kMinExtent);
  std::vector<OverlapHit> hits = Query(*world_, box, mask, triggers, false,
                                       [p](const b2Fixture* f) { return f->TestPoint(p); });
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<OverlapHit> PhysicsWorld::OverlapBox(Vec2 center, Vec2 size, float angle, LayerMask mask,
                                                   TriggerQuery triggers) const {
  b2PolygonShape box;
  // Box2D takes half sizes. Centre and angle are built into the corners, as ShapeOverlaps expects
  // world coordinates.
  box.SetAsBox(std::max(size.x * 0.5f, kMinExtent), std::max(size.y * 0.5f, kMinExtent), ToB2(center),
               angle * Mathf::Deg2Rad);
  std::vector<OverlapHit> hits = ShapeOverlaps(*world_, box, mask, triggers, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::optional<OverlapHit> PhysicsWorld::OverlapCircle(Vec2 center, float radius, LayerMask mask,
                                                      TriggerQuery triggers) const {
  std::vector<OverlapHit> hits = ShapeOverlaps(*world_, CircleAt(center, radius), mask, triggers, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

std::vector<OverlapHit> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                       TriggerQuery triggers) const {
  // A collider made of several fixtures appears once in the result, and the order is that of
  // Box2D's search, not of distance.
  return ShapeOverlaps(*world_, CircleAt(center, radius), mask, triggers, true);
}

}  // namespace eng
