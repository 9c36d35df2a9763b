/*
 * Ties a scene object to one body in the shared physics world. Body() makes that body on first
 * need, and the setters and forces go through it whenever they touch the world, so they can be
 * called before OnEnable. The getters create nothing: without a valid body they fall back to zero
 * or to the transform. syncedVersion_ notes the transform version that the body was last matched
 * to.
 */
#include "engine/physics/rigidbody_2d.h"

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/physics_system.h"

namespace eng {

template <>
struct EnumNames<BodyType> {
  // In the order of BodyType's enumerators: index 2 is Dynamic.
  static constexpr std::array<const char*, 3> names{"Static", "Kinematic", "Dynamic"};
};

namespace {
PhysicsWorld& W() { return PhysicsSystem::Get().world(); }
}  // namespace

// Also makes a new body when the stored handle has gone stale. The definition is read from the
// current fields, so values set before the first call are kept.
BodyHandle Rigidbody2D::Body() {
  if (!HasBody() || !W().IsValid(body_)) {
    BodyDef def;
    def.owner = gameObject()->GetHandle().Bits();
    def.type = bodyType;
    def.position = transform()->position().xy();
    def.angle = transform()->angle();
    def.gravityScale = gravityScale;
    def.linearDrag = linearDrag;
    def.angularDrag = angularDrag;
    def.fixedRotation = freezeRotation;
    def.bullet = continuous;
    def.neverSleeps = neverSleeps;
    // Static and kinematic bodies get 0, which means no override; SetBodyType hands the mass over
    // if the body turns dynamic later.
    def.mass = bodyType == BodyType::Dynamic ? mass : 0;
    def.simulated = simulated_ && isActiveAndEnabled();
    body_ = W().CreateBody(def);
    syncedVersion_ = transform()->version();
    PhysicsSystem::Get().AddBody(this);
  }
  return body_;
}

void Rigidbody2D::OnEnable() {
  Body();
  // The object may have moved while disabled. The body is placed before it is switched on, so that
  // contacts begin at the new place.
  W().SetTransform(body_, transform()->position().xy(), transform()->angle());
  syncedVersion_ = transform()->version();
  if (simulated_) W().SetSimulated(body_, true);
}

void Rigidbody2D::OnDisable() {
  // Only switched off, not destroyed: the handle stays valid for OnEnable.
  if (HasBody() && W().IsValid(body_)) W().SetSimulated(body_, false);
}

void Rigidbody2D::OnDestroy() {
  if (HasBody() && W().IsValid(body_)) W().DestroyBody(body_);
  PhysicsSystem::Get().RemoveBody(this);
  body_ = {};
}

Vec2 Rigidbody2D::velocity() const { return HasBody() && W().IsValid(body_) ? W().GetLinearVelocity(body_) : Vec2{}; }
void Rigidbody2D::SetVelocity(Vec2 v) {
  BodyHandle body = Body();
  PhysicsWorld& world = W();
  if (world.IsValid(body)) world.SetLinearVelocity(body, v);
}
float Rigidbody2D::angularVelocity() const {
  return HasBody() && W().IsValid(body_) ? W().GetAngularVelocity(body_) : 0.0f;
}
void Rigidbody2D::SetAngularVelocity(float d) { W().SetAngularVelocity(Body(), d); }
void Rigidbody2D::AddForce(Vec2 f) { W().AddForce(Body(), f); }
void Rigidbody2D::AddForceAtPosition(Vec2 f, Vec2 p) { W().AddForceAtPosition(Body(), f, p); }
void Rigidbody2D::AddTorque(float t) { W().AddTorque(Body(), t); }
void Rigidbody2D::AddImpulse(Vec2 i) { W().ApplyImpulse(Body(), i); }
Vec2 Rigidbody2D::position() const {
  return HasBody() && W().IsValid(body_) ? W().GetPosition(body_) : transform()->position().xy();
}
float Rigidbody2D::rotation() const {
  return HasBody() && W().IsValid(body_) ? W().GetAngle(body_) : transform()->angle();
}

void Rigidbody2D::MovePosition(Vec2 p) {
  // Keeps the body's own angle. With no body yet, the angle comes from the transform whichever
  // argument is evaluated first.
  W().SetTransform(Body(), p, rotation());
  Vec3 old = transform()->position();
  transform()->SetPosition({p.x, p.y, old.z});
  // Read after SetPosition, so that the noted version includes this write.
  syncedVersion_ = transform()->version();
}

void Rigidbody2D::MoveRotation(float degrees) {
  W().SetTransform(Body(), position(), degrees);
  transform()->SetAngle(degrees);
  syncedVersion_ = transform()->version();
}

void Rigidbody2D::SetMass(float kg) {
  mass = kg;
  if (bodyType == BodyType::Dynamic) W().SetMass(Body(), kg);
}
void Rigidbody2D::SetGravityScale(float s) {
  gravityScale = s;
  W().SetGravityScale(Body(), s);
}
void Rigidbody2D::SetBodyType(BodyType t) {
  // Set first, because Body() may create the body from this field on the next line.
  bodyType = t;
  W().SetType(Body(), t);
  if (t == BodyType::Dynamic) W().SetMass(body_, mass);
}
void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  // While the component is disabled only the flag changes; OnEnable acts on it.
  if (isActiveAndEnabled()) W().SetSimulated(Body(), on);
}

namespace {
using L = PhysicsLimits;
std::string MassCheck(const float& v) { return NumberWithin(v, 0, L::kMaxMass); }
std::string GravityScaleCheck(const float& v) { return NumberWithin(v, -L::kMaxGravityScale, L::kMaxGravityScale); }
std::string DragCheck(const float& v) { return NumberWithin(v, 0, L::kMaxDrag); }
}  // namespace

SHEEP_COMPONENT(Rigidbody2D, [](TypeBuilder<Rigidbody2D>& t) {
  t.Field("bodyType", &Rigidbody2D::bodyType);
  t.Field("mass", &Rigidbody2D::mass, MassCheck);
  t.Field("gravityScale", &Rigidbody2D::gravityScale, GravityScaleCheck);
  t.Field("linearDrag", &Rigidbody2D::linearDrag, DragCheck);
  t.Field("angularDrag", &Rigidbody2D::angularDrag, DragCheck);
  t.Field("freezeRotation", &Rigidbody2D::freezeRotation);
  t.Field("continuous", &Rigidbody2D::continuous);
  t.Field("neverSleeps", &Rigidbody2D::neverSleeps);
});

}  // namespace eng
