/*
 * Registers scene builders by name, records requests to load a scene and instantiates templates,
 * working on the state of the current Engine. LoadScene does not build anything itself; it leaves
 * a pending name and a flag on the engine.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
  auto& b = Engine::Current()._builders;
  for (auto& entry : b)
    if (entry.first == name) {
      entry.second = std::move(builder);
      return;
    }
  b.emplace_back(std::move(name), std::move(builder));
}

bool SceneManager::HasScene(std::string_view name) {
  for (auto& entry : Engine::Current()._builders)
    if (entry.first == name) return true;
  return false;
}

void SceneManager::LoadScene(std::string_view name) {
  Engine& e = Engine::Current();
  // An unknown name is ignored and leaves an earlier request in place. A known one replaces it.
  if (!e.RegisteredBuilder(name)) return;
  e._pendingLoad = std::string(name);
  e._hasPendingLoad = true;
}

Scene& SceneManager::GetActiveScene() { return *Engine::Current()._activeScene; }
Event<const std::string&>& SceneManager::sceneLoaded() { return Engine::Current()._sceneLoaded; }

BuildScope::BuildScope() { ++Engine::Current()._buildDepth; }
BuildScope::~BuildScope() {
  Engine& e = Engine::Current();
  // Scopes may nest, and only the outermost one ends the build.
  if (--e._buildDepth == 0) e.EndBuild();
}

GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation) {
  GameObject* root = nullptr;
  {
    // The scope closes before the return, so an EndBuild run from here already sees the root in
    // its final place.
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
      root->_scene = parent->gameObject()->_scene;
      // False keeps the template's local values, now read relative to the parent.
      root->transform().SetParent(parent, false);
    }
  }
  return root;
}

namespace detail {
const std::vector<Component*>& AllComponents() { return Engine::Current()._components; }
}  // namespace detail

}  // namespace engine
