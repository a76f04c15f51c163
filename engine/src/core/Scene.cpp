#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto& b = Engine::Current().builders_;
  for (auto& entry : b)
    if (entry.first == name) {
      entry.second = std::move(builder);
      return;
    }
  b.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
  for (auto& entry : Engine::Current().builders_)
    if (entry.first == name) return true;
  return false;
}

void SceneManager::LoadScene(std::string_view name) {
  Engine& e = Engine::Current();
  if (!e.RegisteredBuilder(name)) return;
  e.pendingLoad_ = std::string(name);
  e.hasPendingLoad_ = true;
}

Scene& SceneManager::GetActiveScene() { return *Engine::Current().activeScene_; }
Event<const std::string&>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded_; }

BuildScope::BuildScope() { ++Engine::Current().buildDepth_; }
BuildScope::~BuildScope() {
  Engine& e = Engine::Current();
  if (--e.buildDepth_ == 0) e.EndBuild();
}

GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation) {
  GameObject* root = nullptr;
  {
    BuildScope scope;
    root = tmpl();
    if (root) root->transform().SetPositionAndRotation(position, rotation);
  }
  return root;
}

GameObject* Instantiate(const Template& tmpl, Transform* parent) {
  GameObject* root = nullptr;
  {
    BuildScope scope;
    root = tmpl();
    if (root && parent) {
      root->scene_ = parent->gameObject()->scene_;
      root->transform().SetParent(parent, false);
    }
  }
  return root;
}

namespace detail {
const std::vector<Component*>& AllComponents() { return Engine::Current().components_; }
}  // namespace detail

}  // namespace engine
