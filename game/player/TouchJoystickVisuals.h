#pragma once
// TouchJoystickVisuals: draws the floating movement joystick of the touch screen. It
// only draws; CharacterMovement decides when a finger becomes the joystick and turns
// the finger into movement input. A copy of `leftJoystickTemplate` (a background
// rectangle whose first child is the handle rectangle) is placed centred under the
// finger, the handle follows the finger within `joystickRadius`, and the copy goes
// when the finger is lifted. At most one joystick exists at a time.
//
// The conversions from screen points use no camera: the component belongs on a
// screen-overlay canvas. Positions of the copy are anchored positions in the units
// of the canvas; screen positions are pixels from the bottom-left corner.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/math/Math.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class RectTransform;
}

namespace aimwell {

class TouchJoystickVisuals : public engine::Component, public engine::IDragHandler, public engine::IPointerUpHandler {
 public:
  /// Builds one joystick: the root is the background rectangle, its first child the
  /// handle rectangle. Empty: no joystick is ever shown.
  engine::Template leftJoystickTemplate;
  /// Where copies are placed; the own object's rectangle when not set by Awake.
  engine::Ref<engine::RectTransform> spawnParent;
  /// Radius within which the followed point is held, canvas units.
  float joystickRadius = 100.0f;
  /// Share of the held point by which the handle moves (0.6: at most 60 units).
  float handleRange = 0.6f;

  /// Shows a new joystick centred at `screenPosition`, replacing any shown one.
  void SpawnJoystick(engine::Vec2 screenPosition, int pointerId);
  /// Moves the handle towards `screenPosition`, held within the radius.
  void UpdateJoystickHandle(engine::Vec2 screenPosition);
  /// Removes the joystick; harmless without one.
  void DestroyJoystick();

  // Drags and releases on the own object are CharacterMovement's business.
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;

  engine::GameObject* activeJoystick() const { return _activeLeftJoystick.get(); }
  engine::RectTransform* activeHandle() const { return _activeHandle.get(); }
  engine::RectTransform* activeBackground() const { return _activeBg.get(); }
  int activePointerId() const { return _activePointerId; }

  void Awake() override;

 private:
  void Forget();

  engine::Ref<engine::GameObject> _activeLeftJoystick;
  engine::Ref<engine::RectTransform> _activeHandle;
  engine::Ref<engine::RectTransform> _activeBg;
  int _activePointerId = -1;  // finger index of the shown joystick; -1 for none
};

}  // namespace aimwell
