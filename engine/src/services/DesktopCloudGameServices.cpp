// The desktop cloud game services: anonymous players and leaderboards on
// aimwell-server.

#include <any>
#include <limits>

#include "engine/core/Log.h"
#include "engine/services/DesktopOnlineServices.h"
#include "online/MessageJson.h"
#include "online/Routes.h"
#include "online/Validation.h"

namespace engine {

namespace {

// The message of a failed answer; a refused token is forgotten, so the next launch
// signs in a new player instead of failing for ever.
std::string FailureOf(const HttpResponse& response, PlayerCredentials& credentials) {
  // Only a 401 drops the credentials. After a 500, or with no answer at all, the player stays
  // signed in and can try again.
  if (response.status == 401 && credentials.valid()) credentials.Forget();
  return "the online server " + std::string(response.Answered() ? "refused: " : "cannot be reached: ") +
         response.Describe();
}

// The url is taken by value because it is read after the wait, when a string owned by the caller
// might be gone.
Task<Status> InitializeOn(HttpWorker* worker, std::string url) {
  // Requests are named locals: a braced temporary inside co_await is not safe with
  // every compiler.
  HttpRequest request{"GET", std::string(aimwell::online::HEALTH_PATH), "", ""};
  Task<HttpResponse> sent = worker->Send(std::move(request));
  HttpResponse health = co_await sent;
  if (!health.Succeeded())
    co_return Status::Failure("the online server at " + url + " cannot be used: " + health.Describe());
  co_return Status();
}

// Signs in a new player. The shared pointer keeps the credentials alive until the answer is in,
// even if the server object that handed them out is gone.
Task<Status> SignInOn(HttpWorker* worker, std::shared_ptr<PlayerCredentials> credentials) {
  using Answer = aimwell::online::Parsed<aimwell::online::SignUpAnswer>;
  const auto decode = [](const std::string& body) { return aimwell::online::ParseSignUpAnswer(body); };
  // The bearer token is left empty: it is this call's answer that brings one.
  HttpRequest request{"POST", std::string(aimwell::online::PLAYERS_PATH), "{}", "",
                      [decode](const std::string& body) { return std::any(decode(body)); }};
  Task<HttpResponse> sent = worker->Send(std::move(request));
  HttpResponse response = co_await sent;
  if (!response.Succeeded()) co_return Status::Failure("anonymous sign-in failed: " + response.Describe());
  Answer player = TakeDecoded<Answer>(response, decode);
  if (!player.ok()) co_return Status::Failure("anonymous sign-in failed: " + player.error);
  // Reached only when both the status and the body were good, so a failed sign-in leaves the
  // earlier credentials as they were.
  credentials->Store(player.value->playerId, player.value->token);
  co_return Status();
}

// Only the request's own values live on after the wait: an answer may arrive after
// the services are gone (at shutdown).
Task<Result<LeaderboardEntry>> EntryRequest(HttpWorker* worker, std::shared_ptr<PlayerCredentials> credentials,
                                            HttpRequest request) {
  // Set here so that uploading and reading a score share one decoder; callers leave the field
  // unset.
  request.decode = [](const std::string& body) { return std::any(ParseLeaderboardEntry(body)); };
  Task<HttpResponse> sent = worker->Send(std::move(request));
  HttpResponse response = co_await sent;
  // FailureOf may also forget the credentials, after which IsSignedIn is false and later score
  // calls stop in Check.
  if (!response.Succeeded()) co_return Result<LeaderboardEntry>::Failure(FailureOf(response, *credentials));
  co_return TakeDecoded<Result<LeaderboardEntry>>(response, ParseLeaderboardEntry);
}

// Checks what it can before any request is made, then hands the work to the free coroutines above,
// which receive the worker and the shared credentials instead of this object.
class DesktopCloudGameServices final : public CloudGameServices {
 public:
  explicit DesktopCloudGameServices(OnlineServer& server) : _server(server) {}

  Task<Status> Initialize() override {
    if (!_server.configured()) return Task<Status>::FromResult(Status::Failure(NO_SERVER_MESSAGE));
    // Loaded before the health check and not undone when that fails, so IsSignedIn does not depend
    // on the server being reachable.
    _server.credentials()->Load();
    return InitializeOn(_server.worker(), _server.url());
  }

  bool IsSignedIn() const override { return _server.credentials()->valid(); }

  Task<Status> SignInAnonymously() override {
    if (!_server.configured()) return Task<Status>::FromResult(Status::Failure(NO_SERVER_MESSAGE));
    return SignInOn(_server.worker(), _server.credentials());
  }

  Task<Result<LeaderboardEntry>> AddPlayerScore(const std::string& leaderboardId, double score) override {
    if (Result<LeaderboardEntry> refused = Check(leaderboardId); !refused.ok()) return Done(refused);
    // The order matters. The negated comparison also catches NaN, and the upper bound, 2^53, comes
    // before the cast because converting a double outside the 64-bit range is undefined. The last
    // test refuses fractions: 12.5 casts to 12, and 12.0 differs from 12.5. Up to 2^53 a double
    // holds each whole number exactly.
    if (!(score >= 0.0) || score > 9007199254740992.0 || score != static_cast<double>(static_cast<std::int64_t>(score)))
      return Done(Result<LeaderboardEntry>::Failure("the score " + std::to_string(score) +
                                                    " cannot be uploaded: it must be a whole number of at least 0"));
    std::string body = aimwell::online::ToJson(aimwell::online::ScoreUpload{static_cast<std::int64_t>(score)});
    return EntryRequest(_server.worker(), _server.credentials(),
                        {"PUT", aimwell::online::BoardEntryPath(leaderboardId), body, _server.credentials()->token});
  }

  Task<Result<LeaderboardEntry>> GetPlayerScore(const std::string& leaderboardId) override {
    if (Result<LeaderboardEntry> refused = Check(leaderboardId); !refused.ok()) return Done(refused);
    return EntryRequest(_server.worker(), _server.credentials(),
                        {"GET", aimwell::online::BoardEntryPath(leaderboardId), "", _server.credentials()->token});
  }

 private:
  // Wraps a result known at once in a finished task, so callers handle an early refusal the same
  // way as a server's answer.
  static Task<Result<LeaderboardEntry>> Done(Result<LeaderboardEntry> r) {
    return Task<Result<LeaderboardEntry>>::FromResult(std::move(r));
  }
  // A failure when the call cannot be made; a rank of -1 otherwise (go on).
  Result<LeaderboardEntry> Check(const std::string& board) const {
    using R = Result<LeaderboardEntry>;
    // The first failing test decides the message: server, then sign-in, then name. The name is
    // checked before it goes into a request path.
    if (!_server.configured()) return R::Failure(NO_SERVER_MESSAGE);
    if (!IsSignedIn()) return R::Failure("not signed in to the online server");
    if (!aimwell::online::IsValidBoardName(board)) return R::Failure("bad leaderboard name '" + board + "'");
    LeaderboardEntry go;
    // Only marks the entry as a placeholder; the callers look at ok() and drop it.
    go.rank = -1;
    return go;
  }

  // Held by reference, so the server must outlive this service.
  OnlineServer& _server;
};

}  // namespace

// Decodes a board entry and fails if the rank does not fit the game's type: 2147483647 is
// accepted, 2147483648 is refused instead of wrapping in the cast below.
Result<LeaderboardEntry> ParseLeaderboardEntry(const std::string& body) {
  using R = Result<LeaderboardEntry>;
  aimwell::online::Parsed<aimwell::online::BoardEntry> parsed = aimwell::online::ParseBoardEntry(body);
  if (!parsed.ok()) return R::Failure(parsed.error);
  // The game keeps a place in 32 bits.
  if (parsed.value->rank > std::numeric_limits<std::int32_t>::max())
    return R::Failure("the server's answer has no whole-number rank");
  LeaderboardEntry entry;
  entry.rank = static_cast<std::int32_t>(parsed.value->rank);
  // Whole scores up to 2^53, the limit AddPlayerScore sets, come through this conversion
  // unchanged.
  entry.score = static_cast<double>(parsed.value->score);
  entry.players = parsed.value->players;
  return entry;
}

std::unique_ptr<CloudGameServices> CreateDesktopCloudGameServices(OnlineServer& server) {
  return std::make_unique<DesktopCloudGameServices>(server);
}

}  // namespace engine
