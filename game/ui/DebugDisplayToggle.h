#pragma once
// DebugDisplayToggle: shows and hides a debug display object on each press of the
// action it is bound to (the game scene binds "DebugDisplay", F3 on the desktop).

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/InputValue.h"

namespace aimwell {

class DebugDisplayToggle : public engine::Component {
 public:
  /// The display shown and hidden.
  engine::Ref<engine::GameObject> target;

  /// Each press flips the display; the release does nothing.
  void OnDebugDisplay(const engine::InputValue& value);
};

}  // namespace aimwell
