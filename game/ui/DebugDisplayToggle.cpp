/*
 * Flips the target's own active flag on a press; without a target nothing happens.
 */
#include "game/ui/DebugDisplayToggle.h"

namespace aimwell {

void DebugDisplayToggle::OnDebugDisplay(const engine::InputValue& value) {
  if (!value.isPressed || !target) return;
  target->SetActive(!target->activeSelf());
}

}  // namespace aimwell
