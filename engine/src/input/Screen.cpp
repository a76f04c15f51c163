/*
 * Answers screen size queries by asking the InputSystem on every call, so no size is cached here.
 */
#include "engine/input/Screen.h"

#include "engine/input/InputSystem.h"

namespace engine {

int Screen::width() { return InputSystem::Get().screenWidth(); }
int Screen::height() { return InputSystem::Get().screenHeight(); }
Vec2 Screen::size() {
  const InputSystem& in = InputSystem::Get();
  return {static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
}

}  // namespace engine
