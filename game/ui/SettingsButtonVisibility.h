#pragma once
// SettingsButtonVisibility: the game scene's SETTINGS button is shown only where it can
// be clicked. While the pointer is locked to the view (a session being played) it
// cannot, so it is hidden and Escape is the way in; on the results it is hidden too
// (the results offer no settings). Checked every frame, allocation-free.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace aimwell {

class SettingsButtonVisibility : public engine::Component {
 public:
  engine::Ref<engine::GameObject> button;

  /// Whether the button should be shown now.
  static bool ShouldShow();

  void Update() override;
};

}  // namespace aimwell
