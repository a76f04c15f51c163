#include "Api.h"

#include <charconv>
#include <cmath>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Crypto.h"
#include "Validation.h"

namespace aimwell::server {

using nlohmann::json;

namespace {

constexpr std::size_t MAX_EVENT_PARAMS = 16;
constexpr std::size_t MAX_PARAM_TEXT = 256;
constexpr std::size_t MAX_COMMENT = 1000;
constexpr int64_t DEFAULT_LIMIT = 10;
constexpr int64_t MAX_LIMIT = 100;
constexpr int64_t MAX_OFFSET = 1'000'000'000;

// A request answered before its handler's work: the status and the error text.
struct Refusal {
  int status;
  std::string message;
  int retryAfter = 0;
};

HttpAnswer JsonAnswer(int status, const json& body) {
  HttpAnswer answer;
  answer.status = status;
  answer.contentType = "application/json";
  answer.body = body.dump();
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

json EntryJson(const BoardEntry& entry) {
  return json{{"rank", entry.rank}, {"score", entry.score}, {"players", entry.players}};
}

// Parses a JSON object body; throws Refusal.
json ParseObject(const HttpRequest& request) {
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded()) throw Refusal{400, "body is not valid JSON"};
  if (!body.is_object()) throw Refusal{400, "body must be a JSON object"};
  return body;
}

// A query number in [low, high], or fallback when absent; throws Refusal.
int64_t QueryNumber(const HttpRequest& request, const char* name, int64_t fallback, int64_t low, int64_t high) {
  const std::string* text = request.Query(name);
  if (!text) return fallback;
  int64_t value = 0;
  auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (text->empty() || error != std::errc() || end != text->data() + text->size() || value < low) {
    throw Refusal{400, std::string(name) + " must be a whole number of at least " + std::to_string(low)};
  }
  return std::min(value, high);
}

bool StartsWithBearer(const std::string& header) {
  constexpr std::string_view SCHEME = "bearer ";
  if (header.size() <= SCHEME.size()) return false;
  for (std::size_t i = 0; i < SCHEME.size(); ++i) {
    char c = header[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != SCHEME[i]) return false;
  }
  return true;
}

}  // namespace

Api::Api(Store& store, const ServerOptions& options, Creatives creatives, class Metrics& metrics)
    : _store(store),
      _options(options),
      _creatives(std::move(creatives)),
      _metrics(metrics),
      _boards(options.boards.begin(), options.boards.end()),
      _tokenLimiter(options.tokenRate),
      _addressLimiter(options.addressRate) {}

ApiMatch Api::Match(const std::string& method, const std::string& path) const {
  ApiMatch match;
  constexpr const char* GET = "GET, HEAD";
  auto route = [&](Route r, const char* allow) {
    match.route = r;
    match.found = true;
    match.allow = allow;
    std::string_view allowed(allow);
    match.head = method == "HEAD" && allowed.find("GET") != std::string_view::npos;
    // Each allowed method is a whole word of the Allow list.
    for (std::size_t start = 0; start < allowed.size();) {
      std::size_t comma = allowed.find(',', start);
      std::string_view one = allowed.substr(start, comma == std::string_view::npos ? comma : comma - start);
      if (one == method) match.methodAllowed = true;
      start = comma == std::string_view::npos ? allowed.size() : comma + 2;
    }
    return match;
  };
  if (path == "/healthz") return route(Route::Health, GET);
  if (path == "/readyz") return route(Route::Ready, GET);
  if (path == "/metrics") return route(Route::Metrics, GET);
  if (path == "/v1/players") return route(Route::Players, "POST");
  if (path == "/v1/events") return route(Route::Events, "POST");
  if (path == "/v1/reviews") return route(Route::Reviews, "POST");
  if (path == "/v1/ads/interstitial") return route(Route::Ads, GET);
  constexpr std::string_view BOARDS = "/v1/leaderboards/";
  if (path.rfind(BOARDS, 0) == 0) {
    std::string_view rest = std::string_view(path).substr(BOARDS.size());
    std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos && !rest.empty()) {
      match.board = std::string(rest);
      return route(Route::GetBoard, GET);
    }
    if (slash != std::string_view::npos && slash > 0 && rest.substr(slash) == "/me") {
      match.board = std::string(rest.substr(0, slash));
      return route(method == "PUT" ? Route::PutEntry : Route::GetEntry, "GET, HEAD, PUT");
    }
  }
  return match;
}

HttpAnswer Api::Handle(const ApiMatch& match, const HttpRequest& request) {
  // The health answers are never rate-limited.
  if (match.route == Route::Health) return JsonAnswer(200, json{{"status", "ok"}});
  if (match.route == Route::Metrics) return MetricsPage();
  try {
    if (match.route == Route::Ready) {
      return _store.CanWrite() ? JsonAnswer(200, json{{"status", "ready"}}) : ErrorAnswer(503, "storage cannot write");
    }
    if (int wait = _addressLimiter.Take(request.remoteAddress)) throw Refusal{429, "too many requests", wait};
    return Dispatch(match, request);
  } catch (const Refusal& refusal) {
    return RefusalAnswer(refusal);
  } catch (const StoreError& error) {
    std::cerr << "aimwell-server: storage error on " << RouteName(match.route) << ": " << error.what() << std::endl;
    return ErrorAnswer(503, "storage unavailable");
  }
}

std::string Api::Authenticate(const HttpRequest& request) {
  const std::string& header = request.authorization;
  if (header.empty()) throw Refusal{401, "missing bearer token"};
  if (!StartsWithBearer(header)) throw Refusal{401, "authorization must be a bearer token"};
  std::string token = header.substr(7);
  if (!IsWellFormedToken(token)) throw Refusal{401, "invalid token"};
  std::string hash = Sha256Hex(token);
  std::optional<std::string> player = _store.FindPlayer(hash);
  if (!player) throw Refusal{401, "invalid token"};
  if (int wait = _tokenLimiter.Take(hash)) throw Refusal{429, "too many requests", wait};
  return *player;
}

std::string Api::Board(const ApiMatch& match) const {
  if (!IsValidBoardName(match.board)) throw Refusal{400, "board names take letters, digits, _ and -, at most 64"};
  if (!_boards.count(match.board)) throw Refusal{404, "no such board"};
  return match.board;
}

HttpAnswer Api::Dispatch(const ApiMatch& match, const HttpRequest& request) {
  switch (match.route) {
    case Route::Players: {
      std::string playerId = RandomHex(PLAYER_ID_HEX_LENGTH / 2);
      std::string token = RandomHex(TOKEN_HEX_LENGTH / 2);
      _store.CreatePlayer(playerId, Sha256Hex(token));
      return JsonAnswer(200, json{{"playerId", playerId}, {"token", token}});
    }
    case Route::PutEntry: {
      std::string board = Board(match);
      std::string player = Authenticate(request);
      json body = ParseObject(request);
      auto score = body.find("score");
      if (score == body.end()) throw Refusal{400, "\"score\" is missing"};
      if (!score->is_number_integer()) throw Refusal{400, "\"score\" must be a whole number"};
      bool inRange = score->is_number_unsigned()
                         ? score->get<uint64_t>() <= uint64_t(_options.maxScore)
                         : score->get<int64_t>() >= 0 && score->get<int64_t>() <= _options.maxScore;
      if (!inRange) throw Refusal{400, "\"score\" must be from 0 to " + std::to_string(_options.maxScore)};
      return JsonAnswer(200, EntryJson(_store.SubmitScore(board, player, score->get<int64_t>())));
    }
    case Route::GetEntry: {
      std::string board = Board(match);
      std::string player = Authenticate(request);
      std::optional<BoardEntry> entry = _store.GetEntry(board, player);
      if (!entry) throw Refusal{404, "no entry for this player"};
      return JsonAnswer(200, EntryJson(*entry));
    }
    case Route::GetBoard: {
      std::string board = Board(match);
      int64_t offset = QueryNumber(request, "offset", 0, 0, MAX_OFFSET);
      int64_t limit = QueryNumber(request, "limit", DEFAULT_LIMIT, 1, MAX_LIMIT);
      BoardPage page = _store.GetPage(board, offset, limit);
      json entries = json::array();
      for (const BoardRow& row : page.entries) {
        entries.push_back(json{{"rank", row.rank}, {"playerId", row.playerId}, {"score", row.score}});
      }
      return JsonAnswer(200, json{{"entries", std::move(entries)}, {"players", page.players}});
    }
    case Route::Events: {
      std::string player = Authenticate(request);
      json body = ParseObject(request);
      auto name = body.find("name");
      if (name == body.end() || !name->is_string() || !IsValidEventName(name->get_ref<const std::string&>())) {
        throw Refusal{400, "\"name\" must be letters, digits and _, at most 64"};
      }
      json params = json::object();
      if (auto given = body.find("params"); given != body.end()) {
        if (!given->is_object()) throw Refusal{400, "\"params\" must be an object"};
        if (given->size() > MAX_EVENT_PARAMS) throw Refusal{400, "at most 16 \"params\""};
        for (const auto& [key, value] : given->items()) {
          if (!IsValidEventName(key)) throw Refusal{400, "parameter names are letters, digits and _"};
          bool ok = value.is_boolean() || (value.is_number() && std::isfinite(value.get<double>())) ||
                    (value.is_string() && CountCodePoints(value.get_ref<const std::string&>()) <= MAX_PARAM_TEXT);
          if (!ok) throw Refusal{400, "parameter values are numbers, booleans or short texts"};
        }
        params = *given;
      }
      _store.AppendEvent(player, name->get<std::string>(), params.dump());
      return NoContent();
    }
    case Route::Reviews: {
      std::string player = Authenticate(request);
      json body = ParseObject(request);
      auto stars = body.find("stars");
      if (stars == body.end() || !stars->is_number_integer() || stars->get<int64_t>() < 1 ||
          stars->get<int64_t>() > 5) {
        throw Refusal{400, "\"stars\" must be a whole number from 1 to 5"};
      }
      std::string comment;
      if (auto given = body.find("comment"); given != body.end() && !given->is_null()) {
        if (!given->is_string()) throw Refusal{400, "\"comment\" must be a text"};
        comment = given->get<std::string>();
        if (CountCodePoints(comment) > MAX_COMMENT) throw Refusal{400, "\"comment\" has at most 1000 characters"};
      }
      _store.AppendReview(player, static_cast<int>(stars->get<int64_t>()), comment);
      return NoContent();
    }
    case Route::Ads: {
      const std::string* unit = request.Query("unit");
      if (!unit || !IsValidAdUnit(*unit)) throw Refusal{400, "\"unit\" is missing or malformed"};
      const Creative* creative = _creatives.Next(*unit);
      if (!creative) return NoContent();
      return JsonAnswer(200, json{{"id", creative->id},
                                  {"title", creative->title},
                                  {"body", creative->body},
                                  {"color", creative->color},
                                  {"url", creative->url}});
    }
    default:
      return ErrorAnswer(404, "not found");
  }
}

HttpAnswer Api::MetricsPage() {
  try {
    int64_t players = _store.CountPlayers();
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
    std::cerr << "aimwell-server: storage error on metrics: " << error.what() << std::endl;
    return ErrorAnswer(503, "storage unavailable");
  }
}

}  // namespace aimwell::server
