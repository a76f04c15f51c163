#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Component::~Component() {
  if (Engine::Exists()) Engine::Current().StopAllOf(this);
}

Transform& Component::transform() const { return gameObject_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!awoken_ || destroyMarked_ || !gameObject_->activeInHierarchy()) return;
  if (value && !enabledCalled_) {
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
  return Engine::Current().Start(this, std::move(routine));
}
void Component::StopCoroutine(CoroutineHandle handle) { Engine::Current().Stop(handle); }
void Component::StopAllCoroutines() { Engine::Current().StopAllOf(this); }

}  // namespace engine
