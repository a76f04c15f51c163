/*
 * Decides when the statistics screen's closing leads to a rating prompt, and runs the review flow
 * behind the panels' buttons. A close fetches the rank text, compares it with the remembered one
 * and opens one of two menu panels. The buttons start coroutines that wait for LaunchReviewFlow
 * and then act on the outcome it left in the members. The stored facts are cached at Awake; later
 * changes go to both cache and preference store and set prefsDirty, which makes the quit handler
 * flush them.
 */
#include "game/services/ReviewRequester.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/ReviewService.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/LeaderboardHandler.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/MenuNotice.h"

namespace aimwell {

namespace {

/// The review panel or the thank-you panel could not be shown; like any unhandled
/// error of an asynchronous operation, it only reaches the log.
void ReportUnhandled(const std::string& message) {
  engine::Log::Error("Unhandled error in an asynchronous operation: " + message);
}

}  // namespace

void ReviewRequester::Awake() {
  // A duplicate goes with its object at the end of the frame; until then it reads the
  // stored flags like the first one.
  engine::ClaimSingleInstance(Instance, this);
  sessionShown = false;
  cachedRated = engine::PlayerPrefs::GetInt(REVIEW_RATED_KEY, 0) == 1;
  cachedFlowStarted = engine::PlayerPrefs::GetInt(REVIEW_FLOW_STARTED, 0) == 1;
  cachedLastRank = engine::PlayerPrefs::GetString(REVIEW_LAST_RANK, "");
  prefsDirty = false;
}

void ReviewRequester::OnDestroy() { engine::ReleaseSingleInstance(Instance, this); }

void ReviewRequester::OnApplicationQuit() {
  if (!prefsDirty) return;
  if (engine::Status saved = engine::PlayerPrefs::Save(); !saved)
    engine::Log::Warning("ReviewRequester: the preference store could not be flushed: " + saved.error());
  engine::Log::Info("ReviewRequester: Keepstore saved on application quit.");
  prefsDirty = false;
}

// The task is not waited for: the caller gets control back while the rank is still being fetched.
void ReviewRequester::OnStatisticsClosed() { StatisticsClosedAsync(); }

engine::Task<ReviewRequester::Done> ReviewRequester::StatisticsClosedAsync() {
  // Looked up before the checks below, so the button handlers have the current menu even when this
  // close prompts for nothing.
  mainMenuController = engine::FindObjectOfType<MainMenuController>();
  LeaderboardHandler* leaderboard = LeaderboardHandler::Instance.get();
  if (cachedRated || sessionShown || !leaderboard || !leaderboard->HasCompletedAllModes()) co_return Done{};

  // The component can be destroyed during the wait, so the Ref is tested before any member is
  // touched again.
  engine::Ref<ReviewRequester> self(this);
  engine::Task<std::string> rankText = leaderboard->GetPlayerRankText();
  const std::string currentRank = co_await rankText;
  if (!self) co_return Done{};  // the prompt went away while the rank was fetched

  engine::Log::Info("ReviewRequester: lastStoredRank='" + cachedLastRank + "' currentRank='" + currentRank + "'");
  // The texts are compared whole, so a fall from "Rank: 7" to "Rank: 9" prompts just as a rise
  // does.
  if (currentRank == cachedLastRank) co_return Done{};

  MainMenuController* menu = mainMenuController.get();
  if (!menu) {
    ReportUnhandled("ReviewRequester: no main menu is loaded to show the review prompt");
    co_return Done{};
  }
  // Once a flow was started without a known outcome, the thank-you panel is chosen, where the
  // player can confirm the rating or go again.
  const bool review = !cachedFlowStarted || cachedRated;
  engine::GameObject* panel = review ? menu->reviewPanel.get() : menu->thankYouPanel.get();
  if (!panel) {
    ReportUnhandled(std::string("ReviewRequester: the main menu has no ") + (review ? "review" : "thank-you") +
                    " panel");
    co_return Done{};
  }
  panel->SetActive(true);

  // Recorded after the panel is up: when the menu or panel is missing, the rank stays unrecorded
  // and the next close tries again.
  sessionShown = true;
  cachedLastRank = currentRank;
  engine::PlayerPrefs::SetString(REVIEW_LAST_RANK, currentRank);
  prefsDirty = true;
  co_return Done{};
}

MainMenuController* ReviewRequester::MenuOfThePanels() {
  // A panel opened by the menu's own Rate button, before any close of the statistics
  // looked for the menu, still belongs to the menu that is loaded.
  if (!mainMenuController) mainMenuController = engine::FindObjectOfType<MainMenuController>();
  return mainMenuController.get();
}

void ReviewRequester::OnRateUsClicked() {
  if (MainMenuController* menu = MenuOfThePanels()) menu->HideReviewPanel();
  StartCoroutine(RateFlowRoutine());
}

// Starts the flow as a second coroutine and looks at the shared flag once a frame. Both coroutines
// own the flag, so it stays valid whichever of them goes first.
engine::Coroutine ReviewRequester::RateFlowRoutine() {
  auto ended = std::make_shared<bool>(false);
  StartCoroutine(LaunchReviewFlow(ended));
  while (!*ended) co_await engine::NextFrame{};
  // Also set when the flow came from the menu's own Rate button, so closing the statistics later
  // in this run does not prompt.
  sessionShown = true;
  // A dialog that tells its outcome leaves no "did it go through?" state behind.
  if (HandleKnownOutcome()) co_return;
  cachedFlowStarted = true;
  engine::PlayerPrefs::SetInt(REVIEW_FLOW_STARTED, 1);
  prefsDirty = true;
}

bool ReviewRequester::HandleKnownOutcome() {
  // Tested before the outcome, which is still Unknown after a failed request and would otherwise
  // pass for a store flow that ran.
  if (_flowUnavailable) {
    MenuNotice::Tell(RATING_OFFLINE_NOTICE);
    return true;
  }
  switch (_lastOutcome) {
    case engine::ReviewOutcome::Unknown:
      return false;
    case engine::ReviewOutcome::Sent:
      RecordRated();
      MenuNotice::Tell(RATING_SENT_NOTICE);
      return true;
    case engine::ReviewOutcome::NotSent:
      MenuNotice::Tell(RATING_NOT_SENT_NOTICE);
      return true;
    // The player closed the dialog on purpose, so there is nothing to tell and neither stored flag
    // changes.
    case engine::ReviewOutcome::Cancelled:
      return true;
  }
  return false;
}

void ReviewRequester::OnRateAgainFromThankYou() {
  if (MainMenuController* menu = MenuOfThePanels())
    if (engine::GameObject* panel = menu->thankYouPanel.get()) panel->SetActive(false);
  StartCoroutine(RateAgainFlowRoutine());
}

engine::Coroutine ReviewRequester::RateAgainFlowRoutine() {
  auto ended = std::make_shared<bool>(false);
  StartCoroutine(LaunchReviewFlow(ended));
  while (!*ended) co_await engine::NextFrame{};
  // An Unknown outcome is taken as a rating here, where RateFlowRoutine would only note that a
  // flow was started.
  if (HandleKnownOutcome()) co_return;
  RecordRated();
}

void ReviewRequester::OnConfirmRatedClicked() { RecordRated(); }

// Clears the flow-started flag together with setting the rated one, because the question it kept
// open is answered. The flush is left to OnApplicationQuit.
void ReviewRequester::RecordRated() {
  cachedRated = true;
  cachedFlowStarted = false;
  engine::PlayerPrefs::SetInt(REVIEW_RATED_KEY, 1);
  engine::PlayerPrefs::SetInt(REVIEW_FLOW_STARTED, 0);
  prefsDirty = true;
}

// The results are reset first, since they are members that still hold the previous flow's values.
// Each way out sets `*ended` after the results are in place: the waiting routine reads them as
// soon as it sees the flag, and would wait forever on an exit that forgot it.
engine::Coroutine ReviewRequester::LaunchReviewFlow(std::shared_ptr<bool> ended) {
  _flowUnavailable = false;
  _lastOutcome = engine::ReviewOutcome::Unknown;
  engine::ReviewService* store = engine::Engine::Current().FindService<engine::ReviewService>();
  if (!store) {
    engine::Log::Warning("ReviewRequester: no review service; the review flow was not started.");
    *ended = true;
    co_return;
  }
  engine::Task<engine::ReviewInfoResult> request = store->RequestReviewFlow();
  while (!request.IsCompleted()) co_await engine::NextFrame{};
  if (request.result().error != engine::ReviewErrorCode::NoError) {
    engine::Log::Warning("ReviewRequester: the review flow is not available: " + request.result().message);
    _flowUnavailable = true;
    *ended = true;
    co_return;
  }
  engine::Task<engine::Status> launch = store->LaunchReviewFlow(request.result().info);
  while (!launch.IsCompleted()) co_await engine::NextFrame{};
  // The launch status is not looked at; what the callers act on is the outcome the service
  // reports, copied once the launch has completed.
  _lastOutcome = store->lastOutcome();
  *ended = true;
}

}  // namespace aimwell
