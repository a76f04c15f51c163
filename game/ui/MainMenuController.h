#pragma once
// MainMenuController: the handlers of the main menu's buttons. Choosing a training
// mode, opening and closing the statistics panel, going to another scene, opening a
// web link, quitting, sending a first-time-user analytics event, and the buttons of
// the review panel and the thank-you panel that the review prompt opens. It keeps no
// state beyond the references to those two panels.

#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace aimwell {

class MainMenuController : public engine::Component {
 public:
  static constexpr const char* NO_SESSION_MANAGER_ERROR =
      "GameDataManager not found! Did you start from the Logo/Init scene?";
  /// The one parameter of the first-time-user events.
  static constexpr const char* FTUE_PARAMETER = "FTUE";
  static constexpr float FTUE_VALUE = 100.0f;

  /// Asks the player to rate the game; shown by the review prompt.
  engine::Ref<engine::GameObject> reviewPanel;
  /// Shown instead to a player who started rating before without confirming.
  engine::Ref<engine::GameObject> thankYouPanel;

  /// Loads the game scene for `modeIndex` through the session manager; without one
  /// only an error is logged.
  void SelectMode(std::int32_t modeIndex);
  /// Closes the app (the preference store is saved on the way out).
  void QuitGame();
  /// Shows `panel` when hidden and hides it when shown; an absent panel changes nothing.
  void ToggleStatisticsPanel(engine::GameObject* panel);
  /// Loads the scene of that name in place of this one (an unknown name is logged and
  /// the menu stays).
  void ChangeScene(std::string_view sceneName);
  /// Opens the link outside the app.
  /// Hands the link to the platform and tells the player on the menu's notice line
  /// (with the address, so it can be typed in by hand when no browser opened).
  void OpenURL(std::string_view url);
  static constexpr float URL_NOTICE_SECONDS = 10.0f;
  /// One analytics event named `eventName` with "FTUE" = 100.
  void RegisterFTUEEvent(std::string_view eventName);
  void OnRateUsClicked();
  void OnRateUsFromThankYouClicked();
  void ShowThankYouPanel();
  void ShowReviewPanel();
  void HideReviewPanel();
  void HideThankYouPanel();
  void OnConfirmRatedClicked();
};

}  // namespace aimwell
