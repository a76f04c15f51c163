#include "game/ui/DialogKeys.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/player/ActionBindings.h"

namespace aimwell {
namespace {

// The dialogs that take keys now, counted per engine: a new engine (a test's, the
// next run's) starts with none open.
struct OpenDialogs : engine::EngineService {
  int count = 0;
};

int& OpenCount() { return engine::Engine::Current().Service<OpenDialogs>().count; }

}  // namespace

bool DialogKeys::AnyOpen() { return engine::Engine::Exists() && OpenCount() > 0; }

void DialogKeys::OnEnable() {
  engine::InputSystem& input = engine::InputSystem::Get();
  // Enter is known only during the input step, where the UI's event system reads it.
  _submitSubscription = input.framePointers().Subscribe([this] { OnFramePointers(); });
  _cancelBinding = input.Bind(CANCEL_ACTION, engine::Ref<engine::Component>(this), [this](const engine::InputValue& v) {
    if (v.isPressed && onCancel) onCancel();
  });
  if (!_counted) ++OpenCount();
  _counted = true;
}

void DialogKeys::OnDisable() {
  _submitSubscription.Reset();
  if (_cancelBinding != 0) engine::InputSystem::Get().Unbind(_cancelBinding);
  _cancelBinding = 0;
  if (_counted && engine::Engine::Exists()) --OpenCount();
  _counted = false;
}

void DialogKeys::OnFramePointers() {
  if (engine::InputSystem::Get().submitPressed() && onSubmit) onSubmit();
}

}  // namespace aimwell
