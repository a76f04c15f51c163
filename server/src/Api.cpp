#include "Api.h"

#include <httplib.h>

#include <charconv>
#include <chrono>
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

void SendJson(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void SendError(httplib::Response& res, const Refusal& refusal) {
  if (refusal.retryAfter > 0) res.set_header("Retry-After", std::to_string(refusal.retryAfter));
  if (refusal.status == 401) res.set_header("WWW-Authenticate", "Bearer");
  SendJson(res, refusal.status, json{{"error", refusal.message}});
}

json EntryJson(const BoardEntry& entry) {
  return json{{"rank", entry.rank}, {"score", entry.score}, {"players", entry.players}};
}

// Parses a JSON object body; throws Refusal.
json ParseObject(const httplib::Request& req) {
  json body = json::parse(req.body, nullptr, false);
  if (body.is_discarded()) throw Refusal{400, "body is not valid JSON"};
  if (!body.is_object()) throw Refusal{400, "body must be a JSON object"};
  return body;
}

// A query number in [low, high], or fallback when absent; throws Refusal.
int64_t QueryNumber(const httplib::Request& req, const char* name, int64_t fallback, int64_t low, int64_t high) {
  if (!req.has_param(name)) return fallback;
  std::string text = req.get_param_value(name);
  int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < low) {
    throw Refusal{400, std::string(name) + " must be a whole number of at least " + std::to_string(low)};
  }
  return std::min(value, high);
}

}  // namespace

RequestTiming& CurrentRequest() {
  thread_local RequestTiming timing;
  return timing;
}

double MonotonicSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

Api::Api(Store& store, const ServerOptions& options, Creatives creatives, Metrics& metrics)
    : _store(store),
      _options(options),
      _creatives(std::move(creatives)),
      _metrics(metrics),
      _boards(options.boards.begin(), options.boards.end()),
      _tokenLimiter(options.tokenRate),
      _addressLimiter(options.addressRate) {}

void Api::Register(httplib::Server& server) {
  // Every /v1 handler runs inside Guard: the per-address limit first, then the handler;
  // a Refusal becomes its error answer, a store fault a 503 (logged without request text).
  auto guard = [this](Route route, auto handler) {
    return [this, route, handler](const httplib::Request& req, httplib::Response& res) {
      CurrentRequest().route = route;
      try {
        if (int wait = _addressLimiter.Take(req.remote_addr)) throw Refusal{429, "too many requests", wait};
        handler(req, res);
      } catch (const Refusal& refusal) {
        SendError(res, refusal);
      } catch (const StoreError& error) {
        std::cerr << "aimwell-server: storage error on " << RouteName(route) << ": " << error.what() << std::endl;
        SendError(res, {503, "storage unavailable"});
      }
    };
  };
  // The player behind the request's bearer token; throws Refusal (401, or 429 for the token's limit).
  auto authenticate = [this](const httplib::Request& req) {
    std::string header = req.get_header_value("Authorization");
    constexpr std::string_view SCHEME = "Bearer ";
    if (header.empty()) throw Refusal{401, "missing bearer token"};
    if (header.size() <= SCHEME.size() || !std::equal(SCHEME.begin(), SCHEME.end(), header.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(b);
        })) {
      throw Refusal{401, "authorization must be a bearer token"};
    }
    std::string token = header.substr(SCHEME.size());
    if (!IsWellFormedToken(token)) throw Refusal{401, "invalid token"};
    std::string hash = Sha256Hex(token);
    std::optional<std::string> player = _store.FindPlayer(hash);
    if (!player) throw Refusal{401, "invalid token"};
    if (int wait = _tokenLimiter.Take(hash)) throw Refusal{429, "too many requests", wait};
    return *player;
  };
  // The board of a /v1/leaderboards/{board} path; throws Refusal (400 bad name, 404 not served).
  auto boardOf = [this](const httplib::Request& req) {
    std::string board = req.matches[1];
    if (!IsValidBoardName(board)) throw Refusal{400, "board names take letters, digits, _ and -, at most 64"};
    if (!_boards.count(board)) throw Refusal{404, "no such board"};
    return board;
  };

  server.Post("/v1/players", guard(Route::Players, [this](const httplib::Request&, httplib::Response& res) {
                std::string playerId = RandomHex(PLAYER_ID_HEX_LENGTH / 2);
                std::string token = RandomHex(TOKEN_HEX_LENGTH / 2);
                _store.CreatePlayer(playerId, Sha256Hex(token));
                SendJson(res, 200, json{{"playerId", playerId}, {"token", token}});
              }));

  server.Put(R"(/v1/leaderboards/([^/]+)/me)",
             guard(Route::PutEntry, [this, authenticate, boardOf](const httplib::Request& req, httplib::Response& res) {
               std::string board = boardOf(req);
               std::string player = authenticate(req);
               json body = ParseObject(req);
               auto score = body.find("score");
               if (score == body.end()) throw Refusal{400, "\"score\" is missing"};
               if (!score->is_number_integer()) throw Refusal{400, "\"score\" must be a whole number"};
               bool inRange = score->is_number_unsigned()
                                  ? score->get<uint64_t>() <= uint64_t(_options.maxScore)
                                  : score->get<int64_t>() >= 0 && score->get<int64_t>() <= _options.maxScore;
               if (!inRange) {
                 throw Refusal{400, "\"score\" must be from 0 to " + std::to_string(_options.maxScore)};
               }
               SendJson(res, 200, EntryJson(_store.SubmitScore(board, player, score->get<int64_t>())));
             }));

  server.Get(R"(/v1/leaderboards/([^/]+)/me)",
             guard(Route::GetEntry, [this, authenticate, boardOf](const httplib::Request& req, httplib::Response& res) {
               std::string board = boardOf(req);
               std::string player = authenticate(req);
               std::optional<BoardEntry> entry = _store.GetEntry(board, player);
               if (!entry) throw Refusal{404, "no entry for this player"};
               SendJson(res, 200, EntryJson(*entry));
             }));

  server.Get(R"(/v1/leaderboards/([^/]+))",
             guard(Route::GetBoard, [this, boardOf](const httplib::Request& req, httplib::Response& res) {
               std::string board = boardOf(req);
               int64_t offset = QueryNumber(req, "offset", 0, 0, MAX_OFFSET);
               int64_t limit = QueryNumber(req, "limit", DEFAULT_LIMIT, 1, MAX_LIMIT);
               BoardPage page = _store.GetPage(board, offset, limit);
               json entries = json::array();
               for (const BoardRow& row : page.entries) {
                 entries.push_back(json{{"rank", row.rank}, {"playerId", row.playerId}, {"score", row.score}});
               }
               SendJson(res, 200, json{{"entries", std::move(entries)}, {"players", page.players}});
             }));

  server.Post(
      "/v1/events", guard(Route::Events, [this, authenticate](const httplib::Request& req, httplib::Response& res) {
        std::string player = authenticate(req);
        json body = ParseObject(req);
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
        res.status = 204;
      }));

  server.Post("/v1/reviews",
              guard(Route::Reviews, [this, authenticate](const httplib::Request& req, httplib::Response& res) {
                std::string player = authenticate(req);
                json body = ParseObject(req);
                auto stars = body.find("stars");
                if (stars == body.end() || !stars->is_number_integer() || stars->get<int64_t>() < 1 ||
                    stars->get<int64_t>() > 5) {
                  throw Refusal{400, "\"stars\" must be a whole number from 1 to 5"};
                }
                std::string comment;
                if (auto given = body.find("comment"); given != body.end() && !given->is_null()) {
                  if (!given->is_string()) throw Refusal{400, "\"comment\" must be a text"};
                  comment = given->get<std::string>();
                  if (CountCodePoints(comment) > MAX_COMMENT) {
                    throw Refusal{400, "\"comment\" has at most 1000 characters"};
                  }
                }
                _store.AppendReview(player, static_cast<int>(stars->get<int64_t>()), comment);
                res.status = 204;
              }));

  server.Get("/v1/ads/interstitial", guard(Route::Ads, [this](const httplib::Request& req, httplib::Response& res) {
               std::string unit = req.get_param_value("unit");
               if (!IsValidAdUnit(unit)) throw Refusal{400, "\"unit\" is missing or malformed"};
               const Creative* creative = _creatives.Next(unit);
               if (!creative) {
                 res.status = 204;
                 return;
               }
               SendJson(res, 200,
                        json{{"id", creative->id},
                             {"title", creative->title},
                             {"body", creative->body},
                             {"color", creative->color},
                             {"url", creative->url}});
             }));

  server.Get("/healthz", [](const httplib::Request&, httplib::Response& res) {
    CurrentRequest().route = Route::Health;
    res.set_content("{\"status\":\"ok\"}", "application/json");
  });

  server.Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    CurrentRequest().route = Route::Metrics;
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
      res.set_content(text, "text/plain; version=0.0.4");
    } catch (const StoreError& error) {
      std::cerr << "aimwell-server: storage error on metrics: " << error.what() << std::endl;
      SendError(res, {503, "storage unavailable"});
    }
  });
}

}  // namespace aimwell::server
