#pragma once
// GameObject: a named thing in a scene with a tag, a layer, an active flag, a
// Transform (its place in the hierarchy) and components, which it owns.
// Objects are created through GameObject::Create (into the active scene, or into
// the parent's scene) and go away through Destroy at the end of the frame.

#include <cassert>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Result.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;
class GameObject;
void Destroy(Component* component);
void DontDestroyOnLoad(GameObject* object);
GameObject* Instantiate(const std::function<GameObject*()>& tmpl, Transform* parent);

class GameObject final : public Object {
 public:
  /// A new, active object in the active scene (or in the parent's scene).
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return _name; }
  void SetName(std::string n) { _name = std::move(n); }
  const std::string& tag() const { return _tag; }
  /// Asserts when the tag is not defined (see Tags).
  void SetTag(std::string_view tag);
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int layer() const { return _layer; }
  void SetLayer(int layer);
  /// Sets the layer on this object and every object below it.
  void SetLayerRecursively(int layer);

  bool activeSelf() const { return _activeSelf; }
  /// Active itself and all its ancestors.
  bool activeInHierarchy() const;
  void SetActive(bool value);

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  GameObject* parent() const;
  Scene* scene() const { return _scene; }
  /// Destroy has been called on this object (it goes at the end of the frame).
  bool isDestroyMarked() const { return _destroyMarked; }

  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <typename T>
  T* GetComponent() const {
    for (auto& c : _components)
      if (!c->_destroyMarked)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <typename T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : _components)
      if (!c->_destroyMarked)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <typename T>
  bool HasComponent() const {
    return GetComponent<T>() != nullptr;
  }
  /// This object and every object below it, depth first in sibling order; inactive
  /// ones (and everything below them) only with includeInactive.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(this, includeInactive, out);
    return out;
  }
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform.children()) {
      if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <typename T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent())
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  /// Every active object that carries a tag; an error when the tag is not defined.
  static Result<std::vector<GameObject*>> FindGameObjectsWithTag(std::string_view tag);
  /// The first active object with this name, or nullptr.
  static GameObject* Find(std::string_view name);

 private:
  friend class Engine;
  friend class Component;
  friend void DontDestroyOnLoad(GameObject*);
  friend GameObject* Instantiate(const std::function<GameObject*()>&, Transform*);
  explicit GameObject(std::string name);

  void Attach(std::unique_ptr<Component> c);
  template <typename T>
  static void CollectInChildren(const GameObject* g, bool includeInactive, std::vector<T*>& out) {
    if (!includeInactive && !g->activeInHierarchy()) return;
    for (auto& c : g->_components)
      if (!c->_destroyMarked)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : g->_transform.children()) CollectInChildren<T>(child->gameObject(), includeInactive, out);
  }

  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _destroyMarked = false;
  Scene* _scene = nullptr;
  Transform _transform{this};
  std::vector<std::unique_ptr<Component>> _components;
};

template <typename T>
T* Component::GetComponent() const {
  return _gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return _gameObject->GetComponentsInChildren<T>(includeInactive);
}

/// Marks an object (with everything below it) or a component for destruction at the
/// end of the frame. Null is ignored.
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Moves a root object (and its children) to the scene that survives every load.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
