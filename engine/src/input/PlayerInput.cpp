/*
 * Remembers handlers and keeps them bound to the InputSystem while the component is enabled. An id
 * of 0 marks an unbound entry, so OnEnable does not bind twice what BindFn bound.
 */
#include "engine/input/PlayerInput.h"

namespace engine {

void PlayerInput::BindFn(std::string_view action, Component* receiver, InputSystem::Handler handler) {
  _entries.push_back({std::string(action), receiver, std::move(handler), 0});
  if (isActiveAndEnabled()) _entries.back().id = InputSystem::Get().Bind(action, receiver, _entries.back().handler);
}

void PlayerInput::OnEnable() {
  for (auto& e : _entries)
    if (!e.id) e.id = InputSystem::Get().Bind(e.action, e.receiver, e.handler);
}

void PlayerInput::OnDisable() {
  for (auto& e : _entries) {
    InputSystem::Get().Unbind(e.id);
    e.id = 0;
  }
}

}  // namespace engine
