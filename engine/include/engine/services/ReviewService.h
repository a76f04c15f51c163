#pragma once
// ReviewService: the store's in-app review flow, as an engine service. The app asks
// for review information, then launches the flow with it; a store's flow never tells
// whether the player left a rating, the desktop's own dialog does (lastOutcome).

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"

namespace engine {

/// Error codes of a request for review information.
enum class ReviewErrorCode : std::int32_t {
  NoError = 0,
  /// The review service cannot be reached (no server, network down, server error).
  ServiceUnavailable = 1,
  /// No player is signed in, so a review cannot be attributed.
  NotSignedIn = 2,
  /// The flow is already running.
  Busy = 3,
};

/// What a launch needs; only meaningful after a request without error.
struct ReviewInfo {
  std::uint64_t id = 0;
};

struct ReviewInfoResult {
  ReviewErrorCode error = ReviewErrorCode::NoError;
  ReviewInfo info;
  /// Why, when `error` is not NoError.
  std::string message;
};

/// How the last launched flow ended, where the flow can tell (the desktop's own rating
/// dialog can; a store's flow cannot, and stays Unknown).
enum class ReviewOutcome { Unknown, Sent, Cancelled, NotSent };

class ReviewService : public EngineService {
 public:
  virtual Task<ReviewInfoResult> RequestReviewFlow() = 0;
  /// Runs the flow; completes when it has finished (or decided to show nothing).
  virtual Task<Status> LaunchReviewFlow(ReviewInfo info) = 0;
  /// The outcome of the last launch, once it has completed.
  virtual ReviewOutcome lastOutcome() const { return ReviewOutcome::Unknown; }
};

/// The player's answer in a rating dialog.
struct RatingAnswer {
  bool sent = false;  // false: "Not now"
  int stars = 0;      // 1 to 5 when sent
  std::string comment;
};

/// Shows a rating dialog and completes with the player's answer; the desktop review
/// flow runs one that the game supplies.
using RatingDialogPresenter = std::function<Task<RatingAnswer>()>;

}  // namespace engine
