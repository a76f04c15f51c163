/*
 * Passes reads and writes of the cursor's lock state and visibility straight to the current
 * engine's InputSystem, keeping no state here.
 */
#include "engine/input/Cursor.h"

#include "engine/input/InputSystem.h"

namespace engine {

CursorLockMode Cursor::lockState() { return InputSystem::Get().cursorLockState(); }
void Cursor::SetLockState(CursorLockMode mode) { InputSystem::Get().SetCursorLockState(mode); }
bool Cursor::visible() { return InputSystem::Get().cursorVisible(); }
void Cursor::SetVisible(bool v) { InputSystem::Get().SetCursorVisible(v); }

}  // namespace engine
