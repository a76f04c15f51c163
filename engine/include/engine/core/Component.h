#pragma once
// Component: behaviour attached to a GameObject. Every lifecycle hook is an
// optional override. The engine calls them at fixed moments:
//   Awake      when created (after the scene builder or template that made it has
//              set its fields), or when its object first becomes active
//   OnEnable   after Awake and whenever it becomes enabled and active
//   Start      before its first Update
//   Update     every frame, LateUpdate every frame after all Updates
//   OnDisable  when it becomes disabled or inactive, and before OnDestroy
//   OnDestroy  when it is destroyed (at the end of the frame of Destroy)
//   OnApplicationQuit when the app quits
// A disabled component, or one on an inactive object, gets no Start/Update/LateUpdate.

#include <string>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Component;
void Destroy(Component* component);

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool value);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  /// Runs the routine's first step at once; later steps in the frame's routine phase.
  CoroutineHandle StartCoroutine(Coroutine routine);
  /// Stops a routine of this component; a stopped routine never resumes.
  void StopCoroutine(CoroutineHandle handle);
  void StopAllCoroutines();

  // Sugar over the owner object.
  template <typename T>
  T* GetComponent() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Engine;
  friend void Destroy(Component*);

  GameObject* _gameObject = nullptr;
  bool _enabled = true;
  bool _awoken = false;
  bool _started = false;
  bool _enabledCalled = false;  // OnEnable ran and no OnDisable since
  bool _destroyMarked = false;
};

}  // namespace engine
