#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_settings.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;
struct b2ContactImpulse;

namespace eng {

// One world unit is one metre. Angles are in degrees (counter-clockwise), angular
// velocities in degrees per second, forces in newtons, torques in newton-metres,
// masses in kilograms, rotational inertia in kg·m² about the centre of mass.

enum class BodyType { Static, Kinematic, Dynamic };

struct BodyDef {
  // Opaque to the world; given back in contact reports and query hits (the
  // engine puts its object handle here).
  uint64_t owner = 0;
  BodyType type = BodyType::Dynamic;
  Vec2 position;
  float angle = 0;
  Vec2 linearVelocity;
  float angularVelocity = 0;
  float gravityScale = 1;
  float linearDrag = 0;
  float angularDrag = 0;
  bool fixedRotation = false;
  // Continuous collision against other moving bodies too, for fast small bodies
  // (every dynamic body is already swept against static ones).
  bool bullet = false;
  bool neverSleeps = false;  // a still body stays awake
  bool simulated = true;
  // 0: taken from the colliders' densities (1 when they give none). Otherwise
  // this mass, with the colliders' rotational inertia scaled to it (overlapping
  // colliders, such as a capsule's pieces, would otherwise count twice).
  float mass = 0;
  // 0: taken from the colliders (scaled to an explicit mass). Otherwise this.
  float inertia = 0;
};

enum class ColliderShape { Box, Circle, Polygon, Capsule };
enum class CapsuleDirection { Vertical, Horizontal };

// A collider: one shape on a body. A capsule is one box and two circles, a concave
// polygon several convex pieces, yet each is one collider in every report.
struct ColliderDef {
  // Opaque to the world and unique among its live colliders (the engine puts the
  // collider component's handle here); given back in reports and query hits.
  uint64_t id = 0;
  ColliderShape shape = ColliderShape::Box;
  // Box and capsule: full width and height. A capsule's ends are half circles as
  // wide as the capsule; one no longer than it is wide is a single circle.
  Vec2 size{1, 1};
  float radius = 0.5f;  // circle
  // Polygon: the corners of any simple polygon, in either winding.
  std::vector<Vec2> points;
  CapsuleDirection direction = CapsuleDirection::Vertical;
  // The shape is turned by ANGLE about its own origin, then moved to OFFSET in
  // the body's space.
  Vec2 offset;
  float angle = 0;
  float friction = 0.4f;
  float restitution = 0;  // bounciness, 0..1
  float density = 1;      // kg per square metre
  bool trigger = false;
  // A disabled collider stays on its body but touches and is hit by nothing.
  bool enabled = true;
  int layer = 0;

  static ColliderDef Box(uint64_t id, Vec2 size, Vec2 offset = {}, float angle = 0);
  static ColliderDef Circle(uint64_t id, float radius, Vec2 offset = {});
  static ColliderDef Polygon(uint64_t id, std::vector<Vec2> points, Vec2 offset = {});
  static ColliderDef Capsule(uint64_t id, Vec2 size, CapsuleDirection direction, Vec2 offset = {});
};

// Weak handles to a world's bodies and colliders: a slot and a generation, so a
// handle to something destroyed is recognised (IsValid) rather than dangling.
struct BodyHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no body
  explicit operator bool() const { return generation != 0; }
  bool operator==(const BodyHandle&) const = default;
};
struct ColliderHandle {
  uint32_t index = 0;
  uint32_t generation = 0;  // 0: no collider
  explicit operator bool() const { return generation != 0; }
  bool operator==(const ColliderHandle&) const = default;
};

enum class ContactEvent { CollisionBegin, CollisionEnd, TriggerBegin, TriggerEnd };

struct ContactPoint {
  Vec2 point;
  // Unit vector from the other collider towards this one (up, for a body resting
  // on the ground, in the body's own report).
  Vec2 normal;
  // What the contact pushed in the step it began, summed over that step's solver
  // passes; at rest one step's impulses add up to m·g·dt.
  float normalImpulse = 0;
  float tangentImpulse = 0;
};

// One side of a contact between two colliders. Every contact gives two reports,
// one for each side.
struct ContactReport {
  ContactEvent event = ContactEvent::CollisionBegin;
  uint64_t collider = 0;  // this side's ColliderDef::id
  uint64_t body = 0;      // this side's BodyDef::owner
  uint64_t otherCollider = 0;
  uint64_t otherBody = 0;
  // CollisionBegin only: the points of every piece of the two colliders that
  // began touching in that step.
  std::vector<ContactPoint> points;
};

struct RayHit {
  uint64_t collider = 0;
  uint64_t body = 0;
  Vec2 point;
  Vec2 normal;            // of the surface hit, facing the ray
  float distance = 0;     // from the origin along the ray, in world units
  float fraction = 0;     // distance / length
};

struct OverlapHit {
  uint64_t collider = 0;
  uint64_t body = 0;
};

enum class TriggerQuery { Ignore, Include };

// A Box2D world with layers, a collision matrix and contact reports.
//
// Contacts: the world counts touching pieces per pair of colliders and reports the
// first begin and the last end of each pair, both sides. A contact where either
// collider is a trigger (two triggers included) is a trigger contact for both
// sides; its kind is fixed when it begins. Contacts need at least one dynamic
// body. Destroying or disabling a body or collider that touches something, or
// changing a body's type, ends its contacts at once (reported in the next
// TakeReports); re-enabling begins them again in the next step.
//
// Nothing may be called while a step runs (there are no callbacks into user code
// during one, so this only concerns other threads).
class PhysicsWorld {
 public:
  explicit PhysicsWorld(const PhysicsSettings& settings = PhysicsSettings());
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const PhysicsSettings& Settings() const { return settings_; }
  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);

  // Advances the world by DT seconds (>= 0). Forces and torques added before the
  // step act during it and are cleared after it: add them again every step.
  void Step(float dt);
  // The contacts that began and ended since the last call, in the order they
  // happened. Take them after every step; reacting to them may create and destroy
  // bodies freely (ends caused by that arrive in the next call).
  std::vector<ContactReport> TakeReports();

  BodyHandle CreateBody(const BodyDef& def);
  // Ends the body's contacts and destroys its colliders with it.
  void DestroyBody(BodyHandle body);
  // Inline: every body call of every component checks its handle first.
  bool IsValid(BodyHandle h) const {
    return h.generation != 0 && h.index < bodies_.size() && bodies_[h.index].generation == h.generation &&
           bodies_[h.index].body != nullptr;
  }
  uint64_t Owner(BodyHandle body) const;
  int BodyCount() const { return liveBodies_; }

  // Every call below asserts that the handle is valid.
  BodyType GetType(BodyHandle body) const;
  // Ends the body's contacts; they begin again in the next step where they apply.
  void SetType(BodyHandle body, BodyType type);
  Vec2 GetPosition(BodyHandle body) const;
  // Not wrapped: a body that turned twice reads 720.
  float GetAngle(BodyHandle body) const;
  // Moves the body at once (no sweep on the way) and wakes it.
  void SetTransform(BodyHandle body, Vec2 position, float angle);
  Vec2 GetWorldCenterOfMass(BodyHandle body) const;
  Vec2 GetLinearVelocity(BodyHandle body) const;
  void SetLinearVelocity(BodyHandle body, Vec2 velocity);
  float GetAngularVelocity(BodyHandle body) const;
  void SetAngularVelocity(BodyHandle body, float degreesPerSecond);
  // 0 for static and kinematic bodies.
  float GetMass(BodyHandle body) const;
  // MASS > 0 overrides the colliders' mass; 0 goes back to it. See BodyDef::mass.
  void SetMass(BodyHandle body, float mass);
  float GetInertia(BodyHandle body) const;
  // INERTIA > 0 overrides the colliders' inertia; 0 goes back to it.
  void SetInertia(BodyHandle body, float inertia);
  float GetGravityScale(BodyHandle body) const;
  void SetGravityScale(BodyHandle body, float scale);
  float GetLinearDrag(BodyHandle body) const;
  void SetLinearDrag(BodyHandle body, float drag);
  float GetAngularDrag(BodyHandle body) const;
  void SetAngularDrag(BodyHandle body, float drag);
  bool IsFixedRotation(BodyHandle body) const;
  void SetFixedRotation(BodyHandle body, bool fixed);
  bool IsBullet(BodyHandle body) const;
  void SetBullet(BodyHandle body, bool bullet);
  bool IsSimulated(BodyHandle body) const;
  // Off: the body stops moving, ends its contacts and is hit by no query. On: its
  // contacts begin again in the next step.
  void SetSimulated(BodyHandle body, bool simulated);
  bool IsAwake(BodyHandle body) const;

  // At the centre of mass, for the next step only.
  void AddForce(BodyHandle body, Vec2 force);
  void AddForceAtPosition(BodyHandle body, Vec2 force, Vec2 worldPoint);
  void AddTorque(BodyHandle body, float torque);
  // Changes the velocity at once: by impulse / mass.
  void ApplyImpulse(BodyHandle body, Vec2 impulse);
  void ApplyImpulseAtPosition(BodyHandle body, Vec2 impulse, Vec2 worldPoint);
  void ApplyAngularImpulse(BodyHandle body, float impulse);

  // DEF.id must not be used by another live collider of this world. Sizes below
  // 5 mm are raised to it; a polygon that is no polygon (see DecomposePolygon)
  // gives a collider without a shape.
  ColliderHandle AddCollider(BodyHandle body, const ColliderDef& def);
  // Ends the collider's contacts.
  void DestroyCollider(ColliderHandle collider);
  bool IsValid(ColliderHandle collider) const;
  const ColliderDef& GetCollider(ColliderHandle collider) const;
  BodyHandle ColliderBody(ColliderHandle collider) const;
  // Changes everything but the id. A new shape, trigger flag or enabled flag ends
  // the collider's contacts (they begin again in the next step); friction,
  // restitution, density and layer change in place.
  void SetCollider(ColliderHandle collider, const ColliderDef& def);
  void SetColliderEnabled(ColliderHandle collider, bool enabled);
  // How many Box2D pieces the collider has now: 0 when disabled, 3 for a capsule.
  int PieceCount(ColliderHandle collider) const;

  // The first collider the ray from ORIGIN along DIRECTION (need not be unit)
  // meets within LENGTH (at most 1e6), among colliders on MASK's layers. Triggers,
  // disabled colliders and bodies that are not simulated are not hit, nor is a
  // collider the ray starts inside.
  std::optional<RayHit> RayCast(Vec2 origin, Vec2 direction, float length,
                                LayerMask mask = LayerMask::Everything()) const;
  // A collider on MASK's layers that covers POINT, if any (which one, when several
  // do, is unspecified).
  std::optional<OverlapHit> OverlapPoint(Vec2 point, LayerMask mask = LayerMask::Everything(),
                                         TriggerQuery triggers = TriggerQuery::Ignore) const;
  // A collider touching the box of SIZE at CENTER turned by ANGLE. Shapes count as
  // touching within about 2 cm (the physics engine's skin).
  std::optional<OverlapHit> OverlapBox(Vec2 center, Vec2 size, float angle = 0,
                                       LayerMask mask = LayerMask::Everything(),
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
  std::optional<OverlapHit> OverlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::Everything(),
                                          TriggerQuery triggers = TriggerQuery::Ignore) const;
  // Every collider touching the circle, each once.
  std::vector<OverlapHit> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = LayerMask::Everything(),
                                           TriggerQuery triggers = TriggerQuery::Ignore) const;

 private:
  class Listener;

  struct BodySlot {
    b2Body* body = nullptr;
    uint32_t generation = 1;
    float mass = 0;
    float inertia = 0;
    std::vector<uint32_t> colliders;
  };
  struct ColliderSlot {
    ColliderDef def;
    uint32_t body = 0;
    uint32_t generation = 1;
    bool live = false;
    std::vector<b2Fixture*> fixtures;
  };
  struct Side {
    uint64_t collider = 0;
    uint64_t body = 0;
  };
  // Normals of the points point from A to B.
  struct PairEvent {
    ContactEvent event;
    Side a, b;
    std::vector<ContactPoint> points;
  };
  struct PairState {
    int touching = 0;
    bool trigger = false;
    uint64_t beginStep = 0;
    size_t beginEvent = 0;
  };
  // A contact that began in the running step; its points go to the pair's begin.
  struct PendingBegin {
    size_t event = 0;
    bool flip = false;  // the contact's fixture A is the event's side B
    bool solved = false;
    size_t firstPoint = 0;
    int pointCount = 0;
  };
  struct PairHash {
    size_t operator()(const std::pair<uint64_t, uint64_t>& k) const {
      return std::hash<uint64_t>()(k.first * 0x9E3779B97F4A7C15ull ^ k.second);
    }
  };

  b2Body* Body(BodyHandle body) const;
  BodySlot& BodyAt(BodyHandle body);
  ColliderSlot& ColliderAt(ColliderHandle collider);
  const ColliderSlot& ColliderAt(ColliderHandle collider) const;
  void CreatePieces(ColliderSlot& collider);
  void DestroyPieces(ColliderSlot& collider);
  void ReleaseCollider(uint32_t index);
  void ApplyMass(BodySlot& body);

  void OnBegin(b2Contact* contact);
  void OnEnd(b2Contact* contact);
  void OnPostSolve(b2Contact* contact, const b2ContactImpulse* impulse);
  void AddPoints(b2Contact* contact, PendingBegin& pending, int count, const float* normalImpulses,
                 const float* tangentImpulses);

  PhysicsSettings settings_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<b2World> world_;  // after listener_: goes first

  std::vector<BodySlot> bodies_;
  std::vector<uint32_t> freeBodies_;
  int liveBodies_ = 0;
  std::vector<ColliderSlot> colliders_;
  std::vector<uint32_t> freeColliders_;
  std::unordered_map<uint64_t, uint32_t> colliderById_;

  uint64_t stepNumber_ = 0;
  float stepSeconds_ = 0;  // of the running step
  std::unordered_map<std::pair<uint64_t, uint64_t>, PairState, PairHash> pairs_;
  std::unordered_map<b2Contact*, PendingBegin> pending_;
  std::vector<PairEvent> events_;
};

}  // namespace eng
