/*
 * Stores position, rotation and scale relative to the parent and works out world values on demand
 * by walking up the parent chain. World setters convert their value to local space and go through
 * the local setters, which call Touch. The _parent pointer and the parent's _children list
 * describe the same link and must change together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 p) {
  _localPosition = p;
  Touch();
}
void Transform::SetLocalRotation(Quat q) {
  _localRotation = glm::normalize(q);
  Touch();
}
void Transform::SetLocalScale(Vec3 s) {
  _localScale = s;
  Touch();
}
Vec3 Transform::localEulerAngles() const { return Rotation::ToEuler(_localRotation); }
void Transform::SetLocalEulerAngles(Vec3 d) { SetLocalRotation(Rotation::Euler(d)); }

Mat4 Transform::localToWorldMatrix() const {
  // Matrices apply from right to left: scale, then rotation, then translation. With scale 2 and
  // position (1, 0, 0), the point (1, 0, 0) goes to (3, 0, 0).
  Mat4 local =
      glm::translate(Mat4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Mat4(1.0f), _localScale);
  return _parent ? _parent->localToWorldMatrix() * local : local;
}

// The local position is already in the parent's space, so it goes through the parent's matrix, not
// this transform's own.
Vec3 Transform::position() const { return _parent ? _parent->TransformPoint(_localPosition) : _localPosition; }
void Transform::SetPosition(Vec3 p) { SetLocalPosition(_parent ? _parent->InverseTransformPoint(p) : p); }
Quat Transform::rotation() const {
  return _parent ? glm::normalize(_parent->rotation() * _localRotation) : _localRotation;
}
// The world rotation is parent * local, so the parent's inverse must stand on the left; quaternion
// products do not commute.
void Transform::SetRotation(Quat q) { SetLocalRotation(_parent ? glm::inverse(_parent->rotation()) * q : q); }
Vec3 Transform::eulerAngles() const { return Rotation::ToEuler(rotation()); }
void Transform::SetEulerAngles(Vec3 d) { SetRotation(Rotation::Euler(d)); }
void Transform::SetPositionAndRotation(Vec3 p, Quat q) {
  SetPosition(p);
  SetRotation(q);
}
// Multiplied per axis, so shear from rotated, unevenly scaled parents is not represented.
Vec3 Transform::lossyScale() const { return _parent ? _parent->lossyScale() * _localScale : _localScale; }

Vec3 Transform::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Transform::up() const { return rotation() * Vec3(0, 1, 0); }
Vec3 Transform::forward() const { return rotation() * Vec3(0, 0, 1); }

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec4 w = localToWorldMatrix() * Vec4(local, 1.0f);
  return Vec3(w);
}
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  Vec4 l = glm::inverse(localToWorldMatrix()) * Vec4(world, 1.0f);
  return Vec3(l);
}
Vec3 Transform::TransformDirection(Vec3 local) const { return rotation() * local; }

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == _parent) return;
  // IsChildOf also counts the transform itself, so this covers parenting to itself. A cycle would
  // keep the walks up the chain from ending.
  assert((!newParent || !newParent->IsChildOf(this)) && "cannot parent a transform under its own descendant");
  Vec3 wp{}, ws{};
  Quat wr{};
  if (worldPositionStays) {
    // Read before the links change, because these values depend on the old parent.
    wp = position();
    wr = rotation();
    ws = lossyScale();
  }
  if (_parent) std::erase(_parent->_children, this);
  _parent = newParent;
  if (_parent) _parent->_children.push_back(this);
  if (worldPositionStays) {
    SetPosition(wp);
    SetRotation(wr);
    Vec3 ps = _parent ? _parent->lossyScale() : Vec3(1.0f);
    // Divides out the new parent's scale: a world scale of 6 under a parent of 2 gives a local 3.
    // On an axis where the parent is 0, the old world scale is taken as the local one.
    SetLocalScale(Vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y, ps.z != 0 ? ws.z / ps.z : ws.z));
  }
  Touch();
}

Transform* Transform::GetChild(int index) const {
  assert(index >= 0 && index < childCount() && "child index out of range");
  return _children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (!_parent) return 0;
  auto& s = _parent->_children;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!_parent) return;
  auto& s = _parent->_children;
  std::erase(s, this);
  // The transform has already been removed, so the index is its final place and size() means the
  // end. Moving A to 2 in A, B, C gives B, C, A.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
}

void Transform::SetAsLastSibling() {
  // childCount is one past the last place, and SetSiblingIndex clamps it.
  if (_parent) SetSiblingIndex(_parent->childCount());
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (t->_parent) t = t->_parent;
  return const_cast<Transform*>(t);
}

bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->_parent)
    if (t == ancestor) return true;
  return false;
}

// Searches direct children only and returns the first match in sibling order.
Transform* Transform::Find(const char* childName) const {
  for (Transform* c : _children)
    if (c->gameObject()->name() == childName) return c;
  return nullptr;
}

}  // namespace engine
