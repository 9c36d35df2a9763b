#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace eng {

// Position, rotation about z (degrees) and scale of an object, relative to its
// parent. World forms are computed through the parents. z is carried along but
// never rotated: it is a drawing depth, not a third dimension.
class Transform final : public Component {
 public:
  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 local);

  // Rotation about z in degrees, world and local.
  float angle() const;
  void SetAngle(float worldDegrees);
  float localAngle() const { return localAngle_; }
  void SetLocalAngle(float degrees);
  Quat rotation() const { return Quat::FromAngleZ(angle()); }
  void SetRotation(Quat q) { SetAngle(q.AngleZ()); }

  Vec2 localScale() const { return localScale_; }
  void SetLocalScale(Vec2 scale);
  Vec2 lossyScale() const;

  // Unit axes in world space.
  Vec2 right() const;
  Vec2 up() const;
  void SetRight(Vec2 direction);
  void SetUp(Vec2 direction);
  // Turns the object so that its right axis points at TARGET.
  void LookAt(Vec2 target);
  void Translate(Vec3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalAngle(localAngle_ + degrees); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec2 TransformDirection(Vec2 local) const;

  Transform* parent() const { return parent_; }
  // Re-parents; with WORLDSTAYS the world position, angle and scale are kept.
  void SetParent(Transform* parent, bool worldStays = true);
  const std::vector<Transform*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  // A descendant by name, or by a path of names such as "Hull/Propeller".
  Transform* Find(std::string_view path) const;
  Transform* root() const;
  bool IsChildOf(const Transform* other) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(static_cast<int>(1u << 30)); }

  // Grows on every change of this transform or of one of its ancestors (a move of the
  // parent moves the child too); physics uses it to see moves by game code.
  uint64_t version() const;

 private:
  friend class Scene;
  Vec3 LocalToParent(Vec3 p) const;
  Vec3 ParentToLocal(Vec3 p) const;
  // The world forms as last computed, good while the version and the parent are the
  // same: drawing asks for them several times a frame, most of them unchanged.
  struct World {
    uint64_t version = ~uint64_t{0};
    const Transform* parent = nullptr;
    Vec3 position;
    float angle = 0;
    Vec2 scale{1, 1};
  };
  const World& world() const;

  Vec3 localPosition_;
  float localAngle_ = 0;
  // Of localAngle_, worked out when it changes rather than on every point carried
  // through this transform.
  float cos_ = 1, sin_ = 0;
  Vec2 localScale_{1, 1};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  void Changed();

  uint64_t version_ = 0;
  mutable World world_;
};

}  // namespace eng
