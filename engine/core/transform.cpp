/*
 * Keeps an object's local position, angle and scale and derives the world forms through its
 * parents. The world setters convert to local values and end in the local ones, which store them
 * and stamp a new version through Changed. world() reuses its cached result until a version or the
 * parent differs. SetParent also wakes or disables the object when its active state changes with
 * the move.
 */
#include "engine/core/transform.h"
#include "engine/core/check.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "engine/core/scene.h"

namespace eng {
namespace {
Vec2 Rotated(Vec2 v, float degrees) {
  float r = degrees * Mathf::Deg2Rad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}
// A scale of zero has no inverse; giving 0 keeps infinities out of the local coordinates.
float SafeInverse(float v) { return std::fabs(v) > 1e-12f ? 1.0f / v : 0.0f; }
}  // namespace

void Transform::Changed() {
  // One count for all transforms, so that a child hung under another parent reads a
  // version it never had before.
  static uint64_t changes = 0;
  version_ = ++changes;
}

// The newest stamp on the way to the root: own 7 under a parent stamped 12 gives 12, so moving the
// parent outdates the child's cache without visiting the child.
uint64_t Transform::version() const {
  uint64_t v = version_;
  for (const Transform* t = parent_; t; t = t->parent_) v = std::max(v, t->version_);
  return v;
}

// Scales, then rotates, then shifts. With scale 2, angle 90 and position (10, 0), the point (1, 0)
// becomes (2, 0), then (0, 2), then (10, 2).
Vec3 Transform::LocalToParent(Vec3 p) const {
  Vec2 s{p.x * localScale_.x, p.y * localScale_.y};
  Vec2 v{s.x * cos_ - s.y * sin_, s.x * sin_ + s.y * cos_};
  return {v.x + localPosition_.x, v.y + localPosition_.y, p.z + localPosition_.z};
}

// The same steps undone in reverse order: (10, 2) from that example gives (0, 2), then (2, 0),
// then (1, 0).
Vec3 Transform::ParentToLocal(Vec3 p) const {
  Vec2 d{p.x - localPosition_.x, p.y - localPosition_.y};
  Vec2 v{d.x * cos_ + d.y * sin_, -d.x * sin_ + d.y * cos_};
  return {v.x * SafeInverse(localScale_.x), v.y * SafeInverse(localScale_.y), p.z - localPosition_.z};
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = LocalToParent(local);
  return parent_ ? parent_->TransformPoint(p) : p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return ParentToLocal(parent_ ? parent_->InverseTransformPoint(world) : world);
}

// Applies the world angle only, so scale does not change the vector's length.
Vec2 Transform::TransformDirection(Vec2 local) const { return Rotated(local, angle()); }

const Transform::World& Transform::world() const {
  uint64_t v = version();
  // The parent is compared too, since a new parent with a lower stamp would not show in the
  // maximum.
  if (world_.version == v && world_.parent == parent_) return world_;
  if (parent_) {
    const World& up = parent_->world();
    world_.position = parent_->TransformPoint(localPosition_);
    // Not wrapped: 200 under a parent at 300 reads 500. Scales multiply axis by axis, whatever the
    // rotation between them.
    world_.angle = up.angle + localAngle_;
    world_.scale = {up.scale.x * localScale_.x, up.scale.y * localScale_.y};
  } else {
    world_.position = localPosition_;
    world_.angle = localAngle_;
    world_.scale = localScale_;
  }
  world_.version = v;
  world_.parent = parent_;
  return world_;
}

Vec3 Transform::position() const { return world().position; }

void Transform::SetPosition(Vec3 world) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

void Transform::SetLocalPosition(Vec3 local) {
  localPosition_ = local;
  Changed();
}

float Transform::angle() const { return world().angle; }

void Transform::SetAngle(float worldDegrees) { SetLocalAngle(parent_ ? worldDegrees - parent_->angle() : worldDegrees); }

void Transform::SetLocalAngle(float degrees) {
  // Compares bit patterns, so an unchanged NaN counts as equal while 0 and -0 differ.
  auto bits = [](float v) { return std::bit_cast<std::uint32_t>(v); };
  // Physics puts every body's angle back at every step, mostly unchanged.
  if (bits(degrees) != bits(localAngle_)) {
    // Keep angles in (-360, 360) so long spins do not lose precision.
    float angle = std::fmod(degrees, 360.0f);
    // Tested again after wrapping: 450 becomes 90, and if 90 is already stored the sine and cosine
    // are still right.
    if (bits(angle) != bits(localAngle_)) {
      localAngle_ = angle;
      float r = angle * Mathf::Deg2Rad;
      cos_ = std::cos(r);
      sin_ = std::sin(r);
    }
  }
  // Runs even for an unchanged angle, so the version grows on every call.
  Changed();
}

void Transform::SetLocalScale(Vec2 scale) {
  localScale_ = scale;
  Changed();
}

Vec2 Transform::lossyScale() const { return world().scale; }

Vec2 Transform::right() const { return Rotated({1, 0}, angle()); }
Vec2 Transform::up() const { return Rotated({0, 1}, angle()); }

void Transform::SetRight(Vec2 d) {
  // A zero vector has no direction and leaves the angle alone.
  if (d.SqrLength() > 0) SetAngle(std::atan2(d.y, d.x) * Mathf::Rad2Deg);
}
void Transform::SetUp(Vec2 d) {
  // The up axis is 90 degrees ahead of the right axis: (0, 1) measures 90 and gives angle 0.
  if (d.SqrLength() > 0) SetAngle(std::atan2(d.y, d.x) * Mathf::Rad2Deg - 90.0f);
}
void Transform::LookAt(Vec2 target) { SetRight(target - position().xy()); }

void Transform::SetParent(Transform* parent, bool worldStays) {
  // A loop among parents would make every walk to the root endless.
  SHEEP_CHECK(parent != this && !(parent && parent->IsChildOf(this)), "a transform cannot be its own ancestor");
  if (parent == parent_) return;
  // World values and the active state must be read while the old parent is still linked.
  Vec3 worldPos = position();
  float worldAngle = angle();
  Vec2 worldScale = lossyScale();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  bool wasActive = gameObject()->activeInHierarchy();
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  if (worldStays) {
    Vec2 ps = parent_ ? parent_->lossyScale() : Vec2{1, 1};
    // Divides out the new parent's scale: world scale 2 under a parent of 4 becomes 0.5.
    localScale_ = {worldScale.x * SafeInverse(ps.x), worldScale.y * SafeInverse(ps.y)};
    SetAngle(worldAngle);
    SetPosition(worldPos);
  }
  // Needed when WORLDSTAYS is false, as no setter has run then.
  Changed();
  // Moving under an inactive parent (or out of one) switches the object like SetActive.
  bool nowActive = gameObject()->activeInHierarchy();
  Scene* scene = gameObject()->scene();
  // During a build nothing is switched here; EndBuild wakes what is active.
  if (wasActive != nowActive && scene && !scene->Building()) {
    if (nowActive)
      scene->ActivateHierarchy(gameObject());
    else
      scene->DeactivateHierarchy(gameObject());
  }
}

// Each name is matched against direct children only. If two children are named "Hull", the second
// is tried when the first has no "Propeller".
Transform* Transform::Find(std::string_view path) const {
  std::string_view head = path, rest;
  if (auto slash = path.find('/'); slash != std::string_view::npos) {
    head = path.substr(0, slash);
    rest = path.substr(slash + 1);
  }
  for (Transform* c : children_) {
    if (c->gameObject()->name != head) continue;
    if (rest.empty()) return c;
    if (Transform* t = c->Find(rest)) return t;
  }
  return nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->parent_) t = t->parent_;
  return const_cast<Transform*>(t);
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == other) return true;
  return false;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // INDEX is the place after removal: moving A to 1 in A, B, C gives B, A, C. Larger values mean
  // last.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

}  // namespace eng
