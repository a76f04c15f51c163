// The desktop review flow: the review information is a check that the server can
// take a review (reachable, a player signed in); the flow is the game's rating
// dialog, whose answer goes to POST /v1/reviews.

#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/services/DesktopOnlineServices.h"
#include "online/MessageJson.h"
#include "online/Routes.h"

namespace engine {

namespace {

// Asks the server's health path and, if it answers well, returns the id as the review information
// that LaunchReviewFlow will accept.
Task<ReviewInfoResult> RequestOn(HttpWorker* worker, std::uint64_t id) {
  HttpRequest request{"GET", std::string(aimwell::online::HEALTH_PATH), "", ""};
  Task<HttpResponse> sent = worker->Send(std::move(request));
  HttpResponse health = co_await sent;
  if (!health.Succeeded())
    co_return ReviewInfoResult{
        ReviewErrorCode::ServiceUnavailable, {}, "the review service cannot be reached: " + health.Describe()};
  co_return ReviewInfoResult{ReviewErrorCode::NoError, ReviewInfo{id}, ""};
}

// Shows the dialog, then sends a given answer. Only values owned by this frame are
// used after a wait.
Task<Status> LaunchOn(RatingDialogPresenter presenter, HttpWorker* worker,
                      std::shared_ptr<PlayerCredentials> credentials, std::shared_ptr<bool> running,
                      std::shared_ptr<ReviewOutcome> outcome) {
  Task<RatingAnswer> shown = presenter();
  RatingAnswer answer = co_await shown;
  // Closing the dialog without sending is a success, not an error; only the outcome tells it apart
  // from a sent rating. This and the later exits clear running, without which further requests
  // would be answered Busy.
  if (!answer.sent) {
    *running = false;
    *outcome = ReviewOutcome::Cancelled;
    co_return Status();
  }
  // Checked before the request is built, so a rating such as 0 or 6 never reaches the server.
  if (answer.stars < 1 || answer.stars > 5) {
    *running = false;
    *outcome = ReviewOutcome::NotSent;
    co_return Status::Failure("a rating takes 1 to 5 stars");
  }
  std::string body = aimwell::online::ToJson(aimwell::online::Review{answer.stars, answer.comment});
  // The token is read after the dialog has closed, so a sign-in made while it was open is taken
  // into account.
  HttpRequest request{"POST", std::string(aimwell::online::REVIEWS_PATH), body, credentials->token};
  Task<HttpResponse> sent = worker->Send(std::move(request));
  // running is still true during this wait: a second flow is refused until the server has
  // answered, not just until the dialog closes.
  HttpResponse response = co_await sent;
  *running = false;
  if (!response.Succeeded()) {
    *outcome = ReviewOutcome::NotSent;
    Log::Warning("Review: the rating could not be sent: " + response.Describe());
    co_return Status::Failure("the rating could not be sent: " + response.Describe());
  }
  *outcome = ReviewOutcome::Sent;
  Log::Info("Review: rating sent.");
  co_return Status();
}

// Runs in two steps: RequestReviewFlow gives out an id, and LaunchReviewFlow accepts only the
// latest one.
class DesktopReviewService final : public ReviewService {
 public:
  explicit DesktopReviewService(OnlineServer& server) : _server(server) {}

  Task<ReviewInfoResult> RequestReviewFlow() override {
    if (!_server.configured())
      return Task<ReviewInfoResult>::FromResult({ReviewErrorCode::ServiceUnavailable, {}, NO_SERVER_MESSAGE});
    if (!_server.credentials()->valid())
      return Task<ReviewInfoResult>::FromResult(
          {ReviewErrorCode::NotSignedIn, {}, "not signed in to the online server"});
    if (*_running)
      return Task<ReviewInfoResult>::FromResult({ReviewErrorCode::Busy, {}, "the rating dialog is already open"});
    // The id moves on before the health check, so a new request makes older information stale even
    // if it fails: after a second request gives out 2, launching with 1 is refused.
    return RequestOn(_server.worker(), ++_lastId);
  }

  Task<Status> LaunchReviewFlow(ReviewInfo info) override {
    // Zero needs its own test because _lastId starts at 0, and empty information would otherwise
    // match before any request.
    if (info.id == 0 || info.id != _lastId) return Task<Status>::FromResult(Status::Failure("no review information"));
    if (*_running) return Task<Status>::FromResult(Status::Failure("the rating dialog is already open"));
    RatingDialogHost* host = Engine::Current().FindService<RatingDialogHost>();
    // With no dialog to show, or no server, the launch succeeds without doing anything, and
    // lastOutcome keeps its earlier value.
    if (!host || !host->presenter || !_server.configured()) return Task<Status>::FromResult(Status());
    *_running = true;
    *_outcome = ReviewOutcome::Unknown;
    // The coroutine shares the two flags instead of pointing at the service, so it can still write
    // them if the service is destroyed while the dialog is open.
    return LaunchOn(host->presenter, _server.worker(), _server.credentials(), _running, _outcome);
  }
  ReviewOutcome lastOutcome() const override { return *_outcome; }

 private:
  OnlineServer& _server;
  std::uint64_t _lastId = 0;
  std::shared_ptr<bool> _running = std::make_shared<bool>(false);
  std::shared_ptr<ReviewOutcome> _outcome = std::make_shared<ReviewOutcome>(ReviewOutcome::Unknown);
};

}  // namespace

std::unique_ptr<ReviewService> CreateDesktopReviewService(OnlineServer& server) {
  return std::make_unique<DesktopReviewService>(server);
}

void InstallDesktopOnlineServices(Engine& engine, const std::string& serverUrl, const std::string& dataDir,
                                  HttpWorkerOptions timeouts) {
  // Installed first because the services below are built on a reference to it.
  OnlineServer& server = engine.InstallService(std::make_unique<OnlineServer>(serverUrl, std::move(timeouts)));
  engine.InstallService<CloudGameServices>(CreateDesktopCloudGameServices(server));
  engine.InstallService<ReviewService>(CreateDesktopReviewService(server));
  // Events go either to the server or to a file, not both; dataDir is used only without a server.
  if (server.configured())
    engine.InstallService<AnalyticsService>(CreateServerAnalytics(server));
  else
    engine.InstallService<AnalyticsService>(CreateFileAnalytics(dataDir));
}

}  // namespace engine
