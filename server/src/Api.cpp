/*
 * Answers the API's requests on top of the store. Match turns a method and path into an ApiMatch,
 * and Handle takes that match: health, metrics and readiness are answered first, and the rest pass
 * the address limiter and go to Dispatch. Code below Handle ends a request early by throwing a
 * Refusal, which Handle turns into an error answer; a StoreError becomes a 503. Handle does not
 * look at found, methodAllowed or head, so acting on those is left to the caller.
 */
#include "Api.h"

#include <charconv>

#include "Crypto.h"
#include "ServerLog.h"
#include "online/MessageJson.h"
#include "online/Routes.h"
#include "online/Validation.h"

namespace aimwell::server {

namespace {

constexpr int64_t MAX_OFFSET = 1'000'000'000;

// A request answered before its handler's work: the status and the error text.
struct Refusal {
  int status;
  std::string message;
  // 0 means that no Retry-After header is sent.
  int retryAfter = 0;
};

HttpAnswer JsonAnswer(std::string body) {
  HttpAnswer answer;
  answer.contentType = "application/json";
  answer.body = std::move(body);
  return answer;
}

HttpAnswer NoContent() {
  HttpAnswer answer;
  answer.status = 204;
  return answer;
}

HttpAnswer RefusalAnswer(const Refusal& refusal) {
  HttpAnswer answer = ErrorAnswer(refusal.status, refusal.message);
  if (refusal.retryAfter > 0) answer.headers.emplace_back("Retry-After", std::to_string(refusal.retryAfter));
  if (refusal.status == 401) answer.headers.emplace_back("WWW-Authenticate", "Bearer");
  return answer;
}

// The value of a parsed body; throws its error as a 400.
template <typename T>
T Checked(online::Parsed<T> parsed) {
  if (!parsed.ok()) throw Refusal{400, parsed.error};
  // Moves the value out, which is fine because `parsed` is this function's own copy.
  return std::move(*parsed.value);
}

// A query number in [low, high], or fallback when absent; throws Refusal.
int64_t QueryNumber(const HttpRequest& request, const char* name, int64_t fallback, int64_t low, int64_t high) {
  const std::string* text = request.Query(name);
  if (!text) return fallback;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  // from_chars stops at the first character it cannot use, so "12x" reads as 12 and only the test
  // of `end` refuses it. A number too large for int64_t is refused through `error`, not capped.
  if (text->empty() || error != std::errc() || end != text->data() + text->size() || value < low) {
    throw Refusal{400, std::string(name) + " must be a whole number of at least " + std::to_string(low)};
  }
  // Too large is capped while too small is refused: with a range of 1 to 100, 500 gives 100 and 0
  // gives a 400.
  return std::min(value, high);
}

// "Bearer " in any case (ASCII only: no locale, no byte above 0x7f is folded).
bool StartsWithBearer(const std::string& header) {
  constexpr std::string_view SCHEME = "bearer ";
  // The scheme with nothing after it is refused as well, so at least one character follows it when
  // this function returns true.
  if (header.size() <= SCHEME.size()) return false;
  for (std::size_t i = 0; i < SCHEME.size(); ++i) {
    char c = header[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != SCHEME[i]) return false;
  }
  return true;
}

Route RouteOf(online::Endpoint endpoint, const std::string& method) {
  switch (endpoint) {
    case online::Endpoint::Health:
      return Route::Health;
    case online::Endpoint::Ready:
      return Route::Ready;
    case online::Endpoint::Metrics:
      return Route::Metrics;
    case online::Endpoint::Players:
      return Route::Players;
    case online::Endpoint::BoardEntry:
      // Only the board entry needs the method to pick its route; HEAD shares the GET route.
      return method == "PUT" ? Route::PutEntry : Route::GetEntry;
    case online::Endpoint::BoardPage:
      return Route::GetBoard;
    case online::Endpoint::Events:
      return Route::Events;
    case online::Endpoint::Reviews:
      return Route::Reviews;
    case online::Endpoint::Interstitial:
      return Route::Ads;
  }
  return Route::Other;
}

}  // namespace

// The configured board names are copied into _boards, the list that Board checks requests against
// and MetricsPage counts by.
Api::Api(Store& store, const ServerOptions& options, Creatives creatives, class Metrics& metrics)
    : _store(store),
      _options(options),
      _creatives(std::move(creatives)),
      _metrics(metrics),
      _boards(options.boards.begin(), options.boards.end()),
      _tokenLimiter(options.tokenRate),
      _addressLimiter(options.addressRate),
      _signupLimiter(options.signupRate / 60, options.signupRate * 4) {}

ApiMatch Api::Match(const std::string& method, const std::string& path) const {
  ApiMatch match;
  std::optional<online::RouteMatch> route = online::MatchRoute(path);
  // An unknown path leaves `found` and the other fields at their defaults.
  if (!route) return match;
  match.found = true;
  match.route = RouteOf(route->endpoint, method);
  match.board = std::move(route->board);
  match.allow = online::AllowedMethods(route->endpoint);
  match.methodAllowed = online::IsAllowed(route->endpoint, method);
  match.head = method == "HEAD";
  return match;
}

HttpAnswer Api::Handle(const ApiMatch& match, const HttpRequest& request) {
  // The health answers are never rate-limited.
  if (match.route == Route::Health) return JsonAnswer(R"({"status":"ok"})");
  // Sits outside the try block because MetricsPage catches storage errors itself. It also comes
  // before the address limiter.
  if (match.route == Route::Metrics) return MetricsPage();
  try {
    if (match.route == Route::Ready) {
      return Ready() ? JsonAnswer(R"({"status":"ready"})") : ErrorAnswer(503, "storage cannot write");
    }
    // Take gives 0 when the request may go on, otherwise the wait that is sent as Retry-After.
    if (int wait = _addressLimiter.Take(request.remoteAddress)) throw Refusal{429, "too many requests", wait};
    return Dispatch(match, request);
  } catch (const Refusal& refusal) {
    return RefusalAnswer(refusal);
  } catch (const StoreError& error) {
    // The storage error's details go to the log only; the client gets a fixed text.
    Log().Failure(std::string("storage error on ") + RouteName(match.route), error.what());
    return ErrorAnswer(503, "storage unavailable");
  }
}

bool Api::Ready() {
  // Each probe is a write (a commit on SQLite): a flood of /readyz costs at most one a second.
  std::lock_guard lock(_readyMutex);
  // Read once the lock is held, so a caller that waited for another's quick probe finds a fresh
  // result and does not probe again.
  auto now = std::chrono::steady_clock::now();
  if (now - _readyCheckedAt >= std::chrono::seconds(1)) {
    // If this throws, the time below is not updated and the next call probes again.
    _ready = _store.CanWrite();
    _readyCheckedAt = now;
  }
  return _ready;
}

// Goes from cheap to costly: the header's form is checked before any hashing or store lookup.
// Returns the player's id, and also hands out the token's hash when `tokenHash` is not null.
std::string Api::Authenticate(const HttpRequest& request, std::string* tokenHash) {
  const std::string& header = request.authorization;
  if (header.empty()) throw Refusal{401, "missing bearer token"};
  if (!StartsWithBearer(header)) throw Refusal{401, "authorization must be a bearer token"};
  // 7 is the length of "bearer ", which StartsWithBearer has just confirmed.
  std::string token = header.substr(7);
  if (!online::IsWellFormedToken(token)) throw Refusal{401, "invalid token"};
  // The store is searched by hash, so the token itself is not passed to it.
  std::string hash = Sha256Hex(token);
  std::optional<std::string> player = _store.FindPlayer(hash);
  if (!player) throw Refusal{401, "invalid token"};
  // Comes after the lookup, so only tokens that belong to a player reach this limiter. It counts
  // by token, on top of the limit by address.
  if (int wait = _tokenLimiter.Take(hash)) throw Refusal{429, "too many requests", wait};
  if (tokenHash) *tokenHash = hash;
  return *player;
}

std::string Api::Board(const ApiMatch& match) const {
  if (!online::IsValidBoardName(match.board)) {
    throw Refusal{400, "board names take letters, digits, _ and -, at most 64"};
  }
  // A badly formed name is a 400, a well-formed name that is not configured a 404.
  if (!_boards.count(match.board)) throw Refusal{404, "no such board"};
  return match.board;
}

HttpAnswer Api::Dispatch(const ApiMatch& match, const HttpRequest& request) {
  switch (match.route) {
    case Route::Players: {
      // Sign-ups have a limit of their own, in addition to the address limit that Handle has
      // already applied.
      if (int wait = _signupLimiter.Take(request.remoteAddress)) throw Refusal{429, "too many new players", wait};
      // Each random byte gives two hex digits, hence the halves: 16 bytes for the id and 32 for
      // the token.
      online::SignUpAnswer player{RandomHex(online::PLAYER_ID_HEX_LENGTH / 2), RandomHex(online::TOKEN_HEX_LENGTH / 2)};
      // Stored before the answer is built, so if the store throws, the client does not receive
      // credentials that were not saved. Only the token's hash is handed over.
      _store.CreatePlayer(player.playerId, Sha256Hex(player.token));
      return JsonAnswer(online::ToJson(player));
    }
    case Route::PutEntry: {
      // The board is checked first, then the token, then the body: an unknown board gives a 404
      // even without a token, and a bad body is reported only to a known player.
      std::string board = Board(match);
      std::string tokenHash;
      std::string player = Authenticate(request, &tokenHash);
      online::ScoreUpload upload = Checked(online::ParseScoreUpload(request.body, _options.maxScore));
      return JsonAnswer(online::ToJson(_store.SubmitScore(board, player, upload.score, tokenHash)));
    }
    case Route::GetEntry: {
      std::string board = Board(match);
      std::string player = Authenticate(request);
      std::optional<BoardEntry> entry = _store.GetEntry(board, player);
      if (!entry) throw Refusal{404, "no entry for this player"};
      return JsonAnswer(online::ToJson(*entry));
    }
    case Route::GetBoard: {
      std::string board = Board(match);
      int64_t offset = QueryNumber(request, "offset", 0, 0, MAX_OFFSET);
      // Without a limit the page has room for 10 rows; 500 is cut to 100.
      int64_t limit = QueryNumber(request, "limit", online::DEFAULT_PAGE_LIMIT, 1, online::MAX_PAGE_LIMIT);
      return JsonAnswer(online::ToJson(_store.GetPage(board, offset, limit)));
    }
    case Route::Events: {
      std::string player = Authenticate(request);
      online::Event event = Checked(online::ParseEvent(request.body));
      // The parameters are written anew from the parsed event, so the stored text does not depend
      // on the spacing or order of the request.
      _store.AppendEvent(player, event.name, online::ParamsJson(event));
      return NoContent();
    }
    case Route::Reviews: {
      std::string player = Authenticate(request);
      online::Review review = Checked(online::ParseReview(request.body));
      _store.AppendReview(player, review.stars, review.comment);
      return NoContent();
    }
    case Route::Ads: {
      const std::string* unit = request.Query("unit");
      if (!unit || !online::IsValidAdUnit(*unit)) throw Refusal{400, "\"unit\" is missing or malformed"};
      const Creative* creative = _creatives.Next(*unit);
      // Having no creative for a valid unit is a normal outcome, answered with 204 and not as an
      // error.
      if (!creative) return NoContent();
      return JsonAnswer(online::ToJson(
          online::Interstitial{creative->id, creative->title, creative->body, creative->color, creative->url}));
    }
    default:
      return ErrorAnswer(404, "not found");
  }
}

HttpAnswer Api::MetricsPage() {
  try {
    int64_t players = _store.CountPlayers();
    // The text reaches the answer only after Render has returned, so a storage error while
    // counting a board gives a 503 and not half a page.
    std::string text = _metrics.Render([&](std::string& out) {
      out += "# HELP aimwell_players Anonymous players signed up.\n# TYPE aimwell_players gauge\n";
      out += "aimwell_players " + std::to_string(players) + "\n";
      out += "# HELP aimwell_board_entries Players with an entry, by board.\n# TYPE aimwell_board_entries gauge\n";
      for (const std::string& board : _boards) {
        out += "aimwell_board_entries{board=\"" + board + "\"} " + std::to_string(_store.CountEntries(board)) + "\n";
      }
    });
    HttpAnswer answer;
    answer.contentType = "text/plain; version=0.0.4";
    answer.body = std::move(text);
    return answer;
  } catch (const StoreError& error) {
    Log().Failure("storage error on metrics", error.what());
    return ErrorAnswer(503, "storage unavailable");
  }
}

}  // namespace aimwell::server
