#pragma once
// The "one instance that survives scene loads" set-up of a component: the first one
// created becomes its class's `Instance` and its object is kept across scene loads; one
// created later (its scene loaded again) destroys its own object at once, and the
// first keeps its state.
//
//   void Awake() override {
//     if (!engine::ClaimSingleInstance(Instance, this)) { _isDuplicate = true; return; }
//     ...
//   }
//   void OnDestroy() override { engine::ReleaseSingleInstance(Instance, this); }

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

/// Makes `self` the instance and keeps its object across scene loads, unless `instance`
/// is another live component: then `self`'s object is destroyed (at the end of the
/// frame) and the result is false.
template <class T>
bool ClaimSingleInstance(Ref<T>& instance, T* self) {
  if (instance && instance.get() != self) {
    Destroy(self->gameObject());
    return false;
  }
  instance = self;
  DontDestroyOnLoad(self->gameObject());
  return true;
}

/// Empties `instance` when it is `self` (a component going away); a duplicate's
/// going leaves the live instance alone.
template <class T>
void ReleaseSingleInstance(Ref<T>& instance, const T* self) {
  if (instance.get() == self) instance = nullptr;
}

}  // namespace engine
