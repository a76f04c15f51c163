/*
 * Update compares the button's active state with what the cursor lock and session state call for
 * and writes only a difference; without a session manager, the lock alone decides.
 */
#include "game/ui/SettingsButtonVisibility.h"

#include "engine/input/Input.h"
#include "game/session/Gamedatamanager.h"

namespace aimwell {

bool SettingsButtonVisibility::ShouldShow() {
  if (engine::Cursor::lockState() == engine::CursorLockMode::Locked) return false;
  const Gamedatamanager* session = Gamedatamanager::Instance.get();
  return !(session && session->CurrentState() == Gamedatamanager::GameState::GameOver);
}

void SettingsButtonVisibility::Update() {
  if (!button) return;
  const bool show = ShouldShow();
  if (button->activeSelf() != show) button->SetActive(show);
}

}  // namespace aimwell
