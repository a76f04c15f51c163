/*
 * Forwards a component's routine calls to the Engine and keeps its enable hooks paired;
 * destruction stops its remaining routines.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
  if (Engine::Exists()) Engine::Current().StopAllOf(this);
}

Transform& Component::transform() const { return _gameObject->transform(); }

bool Component::isActiveAndEnabled() const { return _enabled && _gameObject->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (_enabled == value) return;
  _enabled = value;
  // Before Awake or under an inactive object only the flag changes; Awaken or ActivationChanged
  // reads it later. _enabledCalled ensures each OnDisable follows an OnEnable.
  if (!_awoken || _destroyMarked || !_gameObject->activeInHierarchy()) return;
  if (value && !_enabledCalled) {
    _enabledCalled = true;
    OnEnable();
  } else if (!value && _enabledCalled) {
    _enabledCalled = false;
    OnDisable();
  }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Current().Start(this, std::move(routine));
}
void Component::StopCoroutine(CoroutineHandle handle) { Engine::Current().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopAllOf(this); }

}  // namespace engine
