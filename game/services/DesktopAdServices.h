#pragma once
// The desktop's consent and advertising services with the game's dialogs, and the
// main menu's "Privacy options" entry.

namespace engine {
class Engine;
}

namespace aimwell {

/// Installs the desktop consent service (with ConsentDialog) and the desktop
/// advertising service (with InterstitialOverlay) on `engine`. The ads come through
/// the engine's OnlineServer, installed here for --server / AIMWELL_SERVER when the
/// run has none yet. Runs without a window install nothing, so no one is asked and
/// no ad is shown there.
void InstallDesktopAdServices(engine::Engine& engine);

/// Whether the player has answered the consent form (the preference store is open).
bool ConsentAnswered();

/// Opens the consent form again so the player can change the answer (the main
/// menu's "Privacy options" button). Does nothing without a consent service.
void ShowPrivacyOptions();

}  // namespace aimwell
