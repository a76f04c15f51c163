#pragma once
// Scenes are registered by name as builder functions; a builder is what a scene
// file would be: it creates the objects, adds the components and sets their fields.
// LoadScene is applied at the end of the frame: the objects of the active scene go
// (all but those kept by DontDestroyOnLoad), the builder runs, and sceneLoaded is
// raised with the scene's name.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"

namespace engine {

class Scene {
 public:
  explicit Scene(std::string name) : _name(std::move(name)) {}
  const std::string& name() const { return _name; }

 private:
  std::string _name;
};

using SceneBuilder = std::function<void(Scene&)>;
/// A template (the bot, the joystick) builds a fresh object tree and returns its root.
using Template = std::function<GameObject*()>;

class SceneManager {
 public:
  static void RegisterScene(std::string name, SceneBuilder builder);
  static bool HasScene(std::string_view name);
  /// Loads at the end of this frame. An unknown name is logged as an error and ignored.
  static void LoadScene(std::string_view name);
  static Scene& GetActiveScene();
  /// Raised after a scene has been built, with its name.
  static Event<const std::string&>& sceneLoaded();
};

/// Builds a template's objects, places the root, then runs their Awake/OnEnable.
GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation);
/// Builds a template under `parent`, keeping the template's local layout.
GameObject* Instantiate(const Template& tmpl, Transform* parent);

/// While alive, components added get their Awake/OnEnable only when the outermost
/// scope closes, after the builder has set their fields.
class BuildScope {
 public:
  BuildScope();
  ~BuildScope();
  BuildScope(const BuildScope&) = delete;
  BuildScope& operator=(const BuildScope&) = delete;
};

/// Every component of type T on an active object, in creation order.
template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
/// The first one, or nullptr.
template <typename T>
T* FindObjectOfType(bool includeInactive = false);

namespace detail {
const std::vector<Component*>& AllComponents();

/// `c` as a T when it is one the scene queries report: not marked for destruction,
/// and on an active object unless `includeInactive`.
template <typename T>
T* AsFound(Component* c, bool includeInactive) {
  auto* t = dynamic_cast<T*>(c);
  if (!t || c->gameObject()->isDestroyMarked()) return nullptr;
  if (!includeInactive && !c->gameObject()->activeInHierarchy()) return nullptr;
  return t;
}
}  // namespace detail

/// Calls fn(T*) for every component of type T on an active object, in creation
/// order, without allocating (renderers and physics walk the scene with it).
template <typename T, typename Fn>
void ForEachObjectOfType(Fn&& fn, bool includeInactive = false) {
  const auto& all = detail::AllComponents();
  // By index: fn may add components.
  for (std::size_t i = 0; i < all.size(); ++i)
    if (T* t = detail::AsFound<T>(all[i], includeInactive)) fn(t);
}

template <typename T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
  std::vector<T*> out;
  ForEachObjectOfType<T>([&out](T* t) { out.push_back(t); }, includeInactive);
  return out;
}
template <typename T>
T* FindObjectOfType(bool includeInactive) {
  for (Component* c : detail::AllComponents())
    if (T* t = detail::AsFound<T>(c, includeInactive)) return t;
  return nullptr;
}

}  // namespace engine
