/*
 * Ties a collider component to its shape in the physics world. Attach picks a rigidbody's body or
 * creates a static one, asks the concrete type's Shape for the geometry, fills in the shared
 * values and adds the result to the world. Detach undoes this on disable and destroy, and Refresh
 * runs both to pick up changed fields. ownBody_ tells the two cases apart, being set only for a
 * collider with its own static body. The registrations at the end pair the numeric fields with
 * their limits.
 */
#include "engine/physics/collider_2d.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/data/type_registry.h"
#include "engine/physics/physics_limits.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody_2d.h"

namespace eng {

template <>
struct EnumNames<CapsuleDirection> {
  static constexpr std::array<const char*, 2> names{"Vertical", "Horizontal"};
};

namespace {
PhysicsWorld& W() { return PhysicsSystem::Get().world(); }
Vec2 Abs(Vec2 v) { return {std::fabs(v.x), std::fabs(v.y)}; }
}  // namespace

void Collider2D::OnEnable() { Attach(); }
void Collider2D::OnDisable() { Detach(); }
void Collider2D::OnDestroy() { Detach(); }

Rigidbody2D* Collider2D::attachedRigidbody() const { return rigidbody_.Get(); }

void Collider2D::Refresh() {
  // An inactive collider has nothing to rebuild: OnEnable attaches it with the fields as they are
  // then.
  if (!isActiveAndEnabled()) return;
  Detach();
  Attach();
}

void Collider2D::Attach() {
  Rigidbody2D* rb = GetComponentInParent<Rigidbody2D>();
  // A disabled rigidbody on a parent is passed over, which leads to a static body; one on this
  // same object is kept even while disabled.
  if (rb && !rb->isActiveAndEnabled() && rb->gameObject() != gameObject()) rb = nullptr;
  rigidbody_ = rb;
  Transform* t = transform();
  Vec2 scale = Abs(t->lossyScale());
  ColliderDef def = Shape(scale);
  def.id = GetHandle().Bits();
  def.trigger = isTrigger;
  def.friction = friction;
  def.restitution = bounciness;
  def.density = density;
  def.layer = gameObject()->layer;
  // The shape's place in the body's space: the collider's offset, scaled and mirrored
  // with its object, seen from the body's object.
  Vec2 ls = t->lossyScale();
  // Uses the signed scale, unlike Shape: an offset of 1 under a scale of -2 becomes -2, while
  // sizes are doubled.
  Vec2 localOffset{offset.x * ls.x, offset.y * ls.y};
  Vec3 world = t->TransformPoint({offset.x, offset.y, 0});
  BodyHandle body;
  if (rb) {
    body = rb->Body();
    Transform* bt = rb->transform();
    Vec2 rel = world.xy() - bt->position().xy();
    float a = -bt->angle() * Mathf::Deg2Rad;
    // Turns the world offset back by the body's angle. For a body at (1,0) turned 90 degrees, a
    // collider point at (1,2) becomes (2,0).
    def.offset = {rel.x * std::cos(a) - rel.y * std::sin(a), rel.x * std::sin(a) + rel.y * std::cos(a)};
    def.angle = t->angle() - bt->angle();
  } else {
    BodyDef bd;
    bd.owner = gameObject()->GetHandle().Bits();
    bd.type = BodyType::Static;
    bd.position = t->position().xy();
    bd.angle = t->angle();
    ownBody_ = W().CreateBody(bd);
    body = ownBody_;
    def.offset = localOffset;
    syncedVersion_ = t->version();
    PhysicsSystem::Get().AddStatic(this);
  }
  collider_ = W().AddCollider(body, def);
}

void Collider2D::Detach() {
  // Without a physics system there is nothing to remove, and W() must not be reached.
  if (!PhysicsSystem::Exists()) return;
  PhysicsWorld& w = W();
  if (collider_ && w.IsValid(collider_)) w.DestroyCollider(collider_);
  collider_ = {};
  if (ownBody_ && w.IsValid(ownBody_)) w.DestroyBody(ownBody_);
  // Tested before ownBody_ is cleared, since it pairs with AddStatic. The cleared handles let
  // OnDestroy follow OnDisable without removing anything twice.
  if (ownBody_) PhysicsSystem::Get().RemoveStatic(this);
  ownBody_ = {};
  rigidbody_ = nullptr;
}

// Attach overwrites the id of 0, here and in the other shapes.
ColliderDef BoxCollider2D::Shape(Vec2 scale) const {
  return ColliderDef::Box(0, {size.x * scale.x, size.y * scale.y});
}

ColliderDef CircleCollider2D::Shape(Vec2 scale) const {
  // A circle cannot stretch, so the larger axis decides: radius 0.5 at scale (2,3) gives 1.5.
  return ColliderDef::Circle(0, radius * std::max(scale.x, scale.y));
}

ColliderDef PolygonCollider2D::Shape(Vec2 scale) const {
  std::vector<Vec2> scaled;
  for (Vec2 p : points) scaled.push_back({p.x * scale.x, p.y * scale.y});
  return ColliderDef::Polygon(0, std::move(scaled));
}

ColliderDef CapsuleCollider2D::Shape(Vec2 scale) const {
  return ColliderDef::Capsule(0, {size.x * scale.x, size.y * scale.y}, direction);
}

namespace {
using L = PhysicsLimits;
std::string OffsetCheck(const Vec2& v) { return PointWithin(v, L::kMaxCoordinate); }
std::string FrictionCheck(const float& v) { return NumberWithin(v, 0, L::kMaxFriction); }
std::string BouncinessCheck(const float& v) { return NumberWithin(v, 0, L::kMaxBounciness); }
std::string DensityCheck(const float& v) { return NumberWithin(v, 0, L::kMaxDensity); }
std::string SizeCheck(const Vec2& v) { return SizeWithin(v, L::kMaxExtent); }
// Half the extent, so that a circle's diameter has the same bound as a side.
std::string RadiusCheck(const float& v) { return NumberWithin(v, 0, L::kMaxExtent / 2); }
std::string PointsCheck(const std::vector<Vec2>& v) { return PolygonWithin(v, L::kMaxExtent); }

// Shared fields are registered once; the concrete types name Collider2D as base and add their own.
void ColliderFields(TypeBuilder<Collider2D>& t) {
  t.Field("offset", &Collider2D::offset, OffsetCheck);
  t.Field("isTrigger", &Collider2D::isTrigger);
  t.Field("friction", &Collider2D::friction, FrictionCheck);
  t.Field("bounciness", &Collider2D::bounciness, BouncinessCheck);
  t.Field("density", &Collider2D::density, DensityCheck);
}
}  // namespace

SHEEP_COMPONENT(Collider2D, ColliderFields);
SHEEP_COMPONENT(BoxCollider2D, [](TypeBuilder<BoxCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("size", &BoxCollider2D::size, SizeCheck);
});
SHEEP_COMPONENT(CircleCollider2D, [](TypeBuilder<CircleCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("radius", &CircleCollider2D::radius, RadiusCheck);
});
SHEEP_COMPONENT(PolygonCollider2D, [](TypeBuilder<PolygonCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("points", &PolygonCollider2D::points, PointsCheck);
});
SHEEP_COMPONENT(CapsuleCollider2D, [](TypeBuilder<CapsuleCollider2D>& t) {
  t.Base<Collider2D>();
  t.Field("size", &CapsuleCollider2D::size, SizeCheck);
  t.Field("direction", &CapsuleCollider2D::direction);
});

}  // namespace eng
