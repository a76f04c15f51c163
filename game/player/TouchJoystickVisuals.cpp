/*
 * Keeps one copy of the joystick template on screen and moves its handle. SpawnJoystick fills the
 * copy, background, handle and pointer id together, and only once the copy has proved complete;
 * Forget clears them together, so the other methods can test the references alone. The drag and
 * release handlers do nothing.
 */
#include "game/player/TouchJoystickVisuals.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"

namespace aimwell {

using engine::RectTransform;
using engine::Vec2;

void TouchJoystickVisuals::Awake() {
  // In Awake rather than Start: a finger can come down before the first frame.
  if (!spawnParent) spawnParent = GetComponent<RectTransform>();
}

void TouchJoystickVisuals::SpawnJoystick(Vec2 screenPosition, int pointerId) {
  if (!leftJoystickTemplate) return;
  DestroyJoystick();

  RectTransform* parent = spawnParent.get();
  engine::GameObject* copy =
      engine::Instantiate(leftJoystickTemplate, parent ? &parent->gameObject()->transform() : nullptr);

  RectTransform* background = copy ? copy->GetComponent<RectTransform>() : nullptr;
  RectTransform* handle = nullptr;
  if (copy && copy->transform().childCount() > 0)
    handle = copy->transform().GetChild(0)->gameObject()->GetComponent<RectTransform>();
  // The old joystick is already gone here, so an incomplete copy leaves none active.
  if (!background || !handle) {
    engine::Log::Error(
        "TouchJoystickVisuals: the joystick template must have a background RectTransform and a handle "
        "RectTransform as its first child.");
    if (copy) engine::Destroy(copy);
    return;
  }

  Vec2 local{0.0f};
  RectTransform::ScreenPointToLocalPointInRectangle(parent, screenPosition, local);
  background->anchoredPosition = local;
  handle->anchoredPosition = Vec2(0.0f);

  _activeLeftJoystick = copy;
  _activeBg = background;
  _activeHandle = handle;
  _activePointerId = pointerId;
}

void TouchJoystickVisuals::UpdateJoystickHandle(Vec2 screenPosition) {
  if (!_activeHandle || !_activeBg) return;
  Vec2 p{0.0f};
  // Measured in the background's own rectangle, the point is an offset from the joystick, not from
  // the canvas.
  RectTransform::ScreenPointToLocalPointInRectangle(_activeBg.get(), screenPosition, p);
  const float length = engine::Vector2::Magnitude(p);
  // With radius 100, the point (300, 400) has length 500 and is scaled by 0.2 to (60, 80); a
  // handleRange of 0.6 then puts the handle at (36, 48). Points inside the radius keep their
  // length.
  if (length > joystickRadius) p = p * (joystickRadius / length);
  _activeHandle->anchoredPosition = p * handleRange;
}

void TouchJoystickVisuals::DestroyJoystick() {
  if (_activeLeftJoystick) engine::Destroy(_activeLeftJoystick.get());
  Forget();
}

void TouchJoystickVisuals::Forget() {
  // Destroy goes at the end of the frame: forget the copy now so that nothing
  // touches it in between.
  _activeLeftJoystick.Reset();
  _activeHandle.Reset();
  _activeBg.Reset();
  _activePointerId = -1;
}

void TouchJoystickVisuals::OnDrag(const engine::PointerEventData&) {}
void TouchJoystickVisuals::OnPointerUp(const engine::PointerEventData&) {}

}  // namespace aimwell
