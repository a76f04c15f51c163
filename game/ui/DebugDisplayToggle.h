#pragma once
// DebugDisplayToggle: shows and hides a debug display object on the "DebugDisplay"
// action (F3 on the desktop). The display starts hidden.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/input/Input.h"

namespace aimwell {

class DebugDisplayToggle : public engine::Component {
 public:
  static constexpr const char* ACTION = "DebugDisplay";

  /// The display shown and hidden.
  engine::Ref<engine::GameObject> target;

  /// Each press flips the display; the release does nothing.
  void OnDebugDisplay(const engine::InputValue& value);
};

}  // namespace aimwell
