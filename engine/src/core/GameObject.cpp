#include "engine/core/GameObject.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/Tags.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  return Engine::Current().NewObject(std::move(name), parent);
}

void GameObject::SetTag(std::string_view tag) {
  assert(Tags::IsDefined(tag) && "tag is not defined");
  tag_ = std::string(tag);
}

void GameObject::SetLayer(int layer) {
  assert(layer >= 0 && layer < Layers::COUNT && "layer out of range");
  layer_ = layer;
  Transform::Touch();
}

void GameObject::SetLayerRecursively(int layer) {
  SetLayer(layer);
  for (Transform* c : transform_.children()) c->gameObject()->SetLayerRecursively(layer);
}

bool GameObject::activeInHierarchy() const {
  for (const Transform* t = &transform_; t; t = t->parent_)
    if (!t->gameObject_->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  bool was = activeInHierarchy();
  activeSelf_ = value;
  bool now = activeInHierarchy();
  Transform::Touch();
  if (was != now) Engine::Current().ActivationChanged(this, now);
}

GameObject* GameObject::parent() const { return transform_.parent_ ? transform_.parent_->gameObject_ : nullptr; }

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->gameObject_ = this;
  components_.push_back(std::move(c));
  Engine::Current().RegisterComponent(raw);
}

Result<std::vector<GameObject*>> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  if (!Tags::IsDefined(tag))
    return Result<std::vector<GameObject*>>::Failure("Tag: " + std::string(tag) + " is not defined.");
  std::vector<GameObject*> out;
  for (auto& g : Engine::Current().objects_)
    if (g->tag_ == tag && g->activeInHierarchy()) out.push_back(g.get());
  return out;
}

GameObject* GameObject::Find(std::string_view name) {
  for (auto& g : Engine::Current().objects_)
    if (g->name_ == name && g->activeInHierarchy()) return g.get();
  return nullptr;
}

void Destroy(GameObject* object) {
  if (!object || !Engine::Exists()) return;
  Engine::Current().MarkDestroy(object);
}

void Destroy(Component* component) {
  if (!component || !Engine::Exists()) return;
  component->destroyMarked_ = true;
  Engine::Current().anyDestroyMarked_ = true;
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  Engine& e = Engine::Current();
  GameObject* root = object->transform().root()->gameObject();
  std::vector<GameObject*> stack{root};
  while (!stack.empty()) {
    GameObject* g = stack.back();
    stack.pop_back();
    g->scene_ = e.persistentScene_.get();
    for (Transform* t : g->transform().children()) stack.push_back(t->gameObject());
  }
}

}  // namespace engine
