/*
 * Implements scene objects, which own their components and delegate creation, activation hooks and
 * deferred destruction to the Engine.
 */
#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Tags.h"

namespace engine {

GameObject::GameObject(std::string name) : _name(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current().NewObject(std::move(name), parent);
}

void GameObject::SetTag(std::string_view tag) {
  assert(Tags::IsDefined(tag) && "tag is not defined");
  _tag = std::string(tag);
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < Layers::COUNT && "layer out of range");
  _layer = layer;
  _transform.Touch();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : _transform.children()) c->gameObject()->SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &_transform; t; t = t->_parent)
    if (!t->_gameObject->_activeSelf) return false;
  return true;
}

// Hooks run only if the effective state changes: under an inactive parent just the flag flips, and
// it counts once the parent is active again.
void GameObject::SetActive(bool value) {
  if (_activeSelf == value) return;
  bool was = activeInHierarchy();
  _activeSelf = value;
  bool now = activeInHierarchy();
  _transform.Touch();
  if (was != now) Engine::Current().ActivationChanged(this, now);
}

GameObject* GameObject::parent() const { return _transform._parent ? _transform._parent->_gameObject : nullptr; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  // The back pointer and ownership are set before registering, because RegisterComponent may run
  // Awake at once, and that can use transform().
  raw->_gameObject = this;
  _components.push_back(std::move(c));
  Engine::Current().RegisterComponent(raw);
}

// An undefined tag is a failure, while a defined tag without matches gives an empty list. Inactive
// objects are skipped.
Result<std::vector<GameObject*>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  if (!Tags::IsDefined(tag))
    return Result<std::vector<GameObject*>>::Failure("Tag: " + std::string(tag) + " is not defined.");
  std::vector<GameObject*> out;
  for (auto& g : Engine::Current()._objects)
    if (g->_tag == tag && g->activeInHierarchy()) out.push_back(g.get());
  return out;
}

// Returns the earliest created active match. An object marked for destruction is still found until
// DestroyMarked removes it.
GameObject* GameObject::Find(std::string_view name) {
  for (auto& g : Engine::Current()._objects)
    if (g->_name == name && g->activeInHierarchy()) return g.get();
  return nullptr;
}

void Destroy(GameObject* object) {
  if (!object || !Engine::Exists()) return;
  Engine::Current().MarkDestroy(object);
}

void Destroy(Component* component) {
  if (!component || !Engine::Exists()) return;
  // Only marks the component; its object lives on, and the hooks run at the next DestroyMarked.
  component->_destroyMarked = true;
  Engine::Current()._anyDestroyMarked = true;
}

// Persistence applies to the whole tree: starting from the root, every object moves to the
// persistent scene, even if a child was passed.
void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine& e = Engine::Current();
  GameObject* root = object->transform().root()->gameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->_scene = e._persistentScene.get();
    for (Transform* t : g->transform().children()) stack.push_back(t->gameObject());
  }
}

}  // namespace engine
