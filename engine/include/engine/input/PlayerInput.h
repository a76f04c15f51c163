#pragma once
// Binds input actions to the components of a scene's player.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/input/InputSystem.h"

namespace engine {

/// Binds named actions of the InputSystem to components, like a scene's player input
/// object: a bound handler is called on the frame's input step while the receiving
/// component exists and its object is active (also when the component is disabled).
class PlayerInput : public Component {
 public:
  template <typename C>
  void Bind(std::string_view action, C* receiver, void (C::*method)(const InputValue&)) {
    BindFn(action, receiver, [receiver, method](const InputValue& v) { (receiver->*method)(v); });
  }
  void BindFn(std::string_view action, Component* receiver, InputSystem::Handler handler);

  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Entry {
    std::string action;
    Ref<Component> receiver;
    InputSystem::Handler handler;
    HandlerId id = 0;
  };
  std::vector<Entry> _entries;
};

}  // namespace engine
