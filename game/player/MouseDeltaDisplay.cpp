#include "game/player/MouseDeltaDisplay.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "game/player/AndroidMouseHook.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/NumberFormat.h"

namespace aimwell {
namespace {

const char* LockModeName(engine::CursorLockMode mode) {
  switch (mode) {
    case engine::CursorLockMode::Locked:
      return "Locked";
    case engine::CursorLockMode::Confined:
      return "Confined";
    case engine::CursorLockMode::None:
      break;
  }
  return "None";
}

}  // namespace

std::string MouseDeltaDisplay::Describe(engine::Vec2 delta, bool pointerVisible, engine::CursorLockMode lockMode) {
  return "Raw Mouse Delta:\nX: " + FormatF2(delta.x) + "\nY: " + FormatF2(delta.y) + "\n" +
         "Pointer visible: " + (pointerVisible ? "True" : "False") + "\n" +
         "Pointer lock mode: " + LockModeName(lockMode);
}

void MouseDeltaDisplay::Start() {
  if (!debugText) {
    engine::Log::Error("MouseDeltaDisplay: the debug text label is not assigned");
    SetEnabled(false);
  }
  // Opened (F3) in the middle of a session, it leaves the pointer as the session holds
  // it: freeing it would let the mouse out of the game and the display would report
  // a lock the player does not have.
  if (Gamedatamanager::IsSessionPlaying()) return;
  engine::Cursor::SetVisible(false);
  engine::Cursor::SetLockState(engine::CursorLockMode::None);
}

void MouseDeltaDisplay::Update() {
  if (!debugText || !AndroidMouseHook::Instance) return;
  const engine::Vec2 delta = AndroidMouseHook::Instance->RawMouseDelta();
  const bool visible = engine::Cursor::visible();
  const engine::CursorLockMode lock = engine::Cursor::lockState();
  const char separator = CurrentDecimalSeparator();
  // Formatting allocates: the text is made again only when what it shows changes.
  if (_shown && delta.x == _delta.x && delta.y == _delta.y && visible == _pointerVisible && lock == _lockMode &&
      separator == _separator)
    return;
  debugText->text = Describe(delta, visible, lock);
  _shown = true;
  _delta = delta;
  _pointerVisible = visible;
  _lockMode = lock;
  _separator = separator;
}

}  // namespace aimwell
