#pragma once
// Transform: position, rotation and scale of a GameObject relative to its parent,
// and the hierarchy (parent, children in sibling order). Every GameObject has
// exactly one, owned by the object itself.

#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : _gameObject(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return _gameObject; }

  // Local values, relative to the parent.
  Vec3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vec3 p);
  Quat localRotation() const { return _localRotation; }
  void SetLocalRotation(Quat q);
  Vec3 localScale() const { return _localScale; }
  void SetLocalScale(Vec3 s);
  Vec3 localEulerAngles() const;  // degrees, each in [0, 360)
  void SetLocalEulerAngles(Vec3 degrees);

  // World values.
  Vec3 position() const;
  void SetPosition(Vec3 p);
  Quat rotation() const;
  void SetRotation(Quat q);
  Vec3 eulerAngles() const;  // degrees, each in [0, 360)
  void SetEulerAngles(Vec3 degrees);
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 lossyScale() const;

  Vec3 right() const;
  Vec3 up() const;
  Vec3 forward() const;

  Mat4 localToWorldMatrix() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const;

  // Hierarchy.
  Transform* parent() const { return _parent; }
  /// With worldPositionStays the world position, rotation and scale are kept;
  /// otherwise the local values are kept. Reparenting under a descendant asserts.
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(_children.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return _children; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// The topmost ancestor (this transform when it has no parent).
  Transform* root() const;
  bool IsChildOf(const Transform* ancestor) const;
  Transform* Find(const char* childName) const;  // direct children only

  /// Incremented on every change of any transform; lets systems that mirror world
  /// transforms (physics) skip work when nothing moved.
  static std::uint64_t ChangeEpoch() { return _epoch; }
  /// Whether this transform or one of its ancestors changed after ChangeEpoch() read
  /// `epoch` (its world pose, scale, parent or layer may differ since then).
  bool ChangedSince(std::uint64_t epoch) const {
    for (const Transform* t = this; t; t = t->_parent)
      if (t->_changedAt > epoch) return true;
    return false;
  }

 private:
  friend class GameObject;
  friend class Engine;
  void Touch() { _changedAt = ++_epoch; }

  GameObject* _gameObject;
  Transform* _parent = nullptr;
  std::vector<Transform*> _children;
  Vec3 _localPosition{0.0f};
  Quat _localRotation{1, 0, 0, 0};
  Vec3 _localScale{1.0f};
  std::uint64_t _changedAt = 0;  // the epoch of this transform's last change
  static inline std::uint64_t _epoch = 0;
};

}  // namespace engine
