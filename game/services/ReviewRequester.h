#pragma once
// ReviewRequester: asks the player for a store rating when they close the statistics
// screen and the leaderboard rank text differs from the one seen at the last prompt.
// It shows the main menu's review panel, or, once the review flow was started
// without a confirmed rating, the thank-you panel; after a rating (or a confirmed
// one) nothing is shown again. Three facts are stored ("Review_Rated",
// "Review_FlowStarted", "Review_LastRank") and flushed when the app quits.
//
// One instance, made by "Init" and kept across scene loads. The operations are
// virtual so that tests can stand in for the whole prompt.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"
#include "engine/services/ReviewService.h"

namespace aimwell {

class MainMenuController;

class ReviewRequester : public engine::Component {
 public:
  /// The live instance; empty while no review prompt exists.
  static inline engine::Ref<ReviewRequester> Instance;

  static constexpr const char* REVIEW_RATED_KEY = "Review_Rated";
  static constexpr const char* REVIEW_FLOW_STARTED = "Review_FlowStarted";
  static constexpr const char* REVIEW_LAST_RANK = "Review_LastRank";

  /// Found in the loaded scenes at every OnStatisticsClosed.
  engine::Ref<MainMenuController> mainMenuController;
  bool sessionShown = false;
  bool cachedRated = false;
  bool cachedFlowStarted = false;
  std::string cachedLastRank;
  bool prefsDirty = false;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationQuit() override;

  /// The statistics screen was hidden. Returns at its first wait.
  virtual void OnStatisticsClosed();
  /// The review panel's rate button.
  virtual void OnRateUsClicked();
  /// The thank-you panel's rate-again button.
  virtual void OnRateAgainFromThankYou();
  /// The thank-you panel's confirm button: the player says they have rated.
  virtual void OnConfirmRatedClicked();

  /// What the menu tells the player after a flow whose outcome is known.
  static constexpr const char* RATING_SENT_NOTICE = "Thanks - your rating was sent";
  static constexpr const char* RATING_NOT_SENT_NOTICE = "Your rating could not be sent - try again later";
  static constexpr const char* RATING_OFFLINE_NOTICE = "Rating needs the online service (start Aimwell with a server)";

 private:
  struct Done {};
  engine::Task<Done> StatisticsClosedAsync();
  engine::Coroutine RateFlowRoutine();
  engine::Coroutine RateAgainFlowRoutine();
  /// Runs the store's flow; sets `*ended` when it has ended, whatever its outcome.
  engine::Coroutine LaunchReviewFlow(std::shared_ptr<bool> ended);
  void RecordRated();
  /// After a flow: true when its outcome is known (the desktop's dialog, or no flow at
  /// all) and was handled here, telling the player on the menu; false for a store's
  /// flow, whose outcome is never known.
  bool HandleKnownOutcome();

  bool _flowUnavailable = false;  // the last request for the flow failed: nothing was shown
  engine::ReviewOutcome _lastOutcome = engine::ReviewOutcome::Unknown;
  /// The main menu whose panels the buttons close: the one kept at the last close of
  /// the statistics, else the one loaded now.
  MainMenuController* MenuOfThePanels();
};

}  // namespace aimwell
