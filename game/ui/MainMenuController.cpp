/*
 * Handles the main menu's buttons, mostly by passing each press on to the service that does the
 * work: session manager, scene manager, application, analytics or review prompt. The handlers keep
 * no state between them beyond the active flags of the panels they show and hide. Where the
 * session manager or review prompt is absent, the press is logged and dropped; unset panels are
 * skipped silently.
 */
#include "game/ui/MainMenuController.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/services/Analytics.h"
#include "game/services/ReviewRequester.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/MenuNotice.h"

namespace aimwell {
namespace {

// Until the review prompt exists its buttons can do nothing; the panels it would show
// are never shown either.
bool HasReviewPrompt(const char* button) {
  // Checked on each press, so the buttons start working as soon as an instance exists. Callers
  // must test the result before they dereference Instance.
  if (ReviewRequester::Instance) return true;
  engine::Log::Warning(std::string("MainMenu: ") + button + " needs the review prompt, which is not available");
  return false;
}

}  // namespace

void MainMenuController::SelectMode(std::int32_t modeIndex) {
  if (!Gamedatamanager::Instance) {
    engine::Log::Error(NO_SESSION_MANAGER_ERROR);
    return;
  }
  Gamedatamanager::Instance->LoadGameMode(modeIndex);
}

void MainMenuController::QuitGame() { engine::Application::Quit(); }

void MainMenuController::ToggleStatisticsPanel(engine::GameObject* panel) {
  if (!panel) return;
  // Reads the panel's own flag, not whether its parents are shown, so each call really flips what
  // SetActive sets.
  panel->SetActive(!panel->activeSelf());
}

void MainMenuController::ChangeScene(std::string_view sceneName) { engine::SceneManager::LoadScene(sceneName); }

// The view is copied into a string first because the messages are built by string concatenation.
// The notice depends on what TryOpenURL returns, so the attempt has to come before it.
void MainMenuController::OpenURL(std::string_view url) {
  // Either way the player sees the address: a link that opens nothing is not silent,
  // and the address can be typed into a browser by hand.
  const std::string address(url);
  if (engine::Application::TryOpenURL(url))
    MenuNotice::Tell("Opening in your browser: " + address, URL_NOTICE_SECONDS);
  else
    MenuNotice::Tell("No browser could be opened here - the address is " + address, URL_NOTICE_SECONDS);
}

void MainMenuController::RegisterFTUEEvent(std::string_view eventName) {
  // Only the event name varies; the parameter and its value are the same constants for each event.
  engine::Analytics::LogEvent(eventName, FTUE_PARAMETER, FTUE_VALUE);
}

void MainMenuController::OnRateUsClicked() {
  if (HasReviewPrompt("the rate button")) ReviewRequester::Instance->OnRateUsClicked();
}

void MainMenuController::OnRateUsFromThankYouClicked() {
  if (HasReviewPrompt("the rate-again button")) ReviewRequester::Instance->OnRateAgainFromThankYou();
}

void MainMenuController::ShowThankYouPanel() {
  if (thankYouPanel) thankYouPanel->SetActive(true);
}

void MainMenuController::ShowReviewPanel() {
  if (reviewPanel) reviewPanel->SetActive(true);
}

void MainMenuController::HideReviewPanel() {
  if (reviewPanel) reviewPanel->SetActive(false);
}

void MainMenuController::HideThankYouPanel() {
  if (thankYouPanel) thankYouPanel->SetActive(false);
}

void MainMenuController::OnConfirmRatedClicked() {
  // Returns before the panel is touched, so without a review prompt the thank-you panel stays as
  // it was. Otherwise the prompt handles the confirmation first and the panel is hidden
  // afterwards.
  if (!HasReviewPrompt("the confirm button")) return;
  ReviewRequester::Instance->OnConfirmRatedClicked();
  HideThankYouPanel();
}

}  // namespace aimwell
