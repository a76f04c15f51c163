#pragma once
// The paths of aimwell-server's API, as the game's clients build them and as the server
// matches them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace aimwell::online {

inline constexpr std::string_view HEALTH_PATH = "/healthz";  // GET: liveness
inline constexpr std::string_view READY_PATH = "/readyz";    // GET: the store can write
inline constexpr std::string_view METRICS_PATH = "/metrics";
inline constexpr std::string_view PLAYERS_PATH = "/v1/players";                // POST: a new anonymous player
inline constexpr std::string_view EVENTS_PATH = "/v1/events";                  // POST: one analytics event
inline constexpr std::string_view REVIEWS_PATH = "/v1/reviews";                // POST: one rating
inline constexpr std::string_view INTERSTITIAL_PATH = "/v1/ads/interstitial";  // GET ?unit=ID
inline constexpr std::string_view BOARDS_PATH = "/v1/leaderboards/";           // + {board} (GET page) or {board}/me

enum class Endpoint { Health, Ready, Metrics, Players, BoardEntry, BoardPage, Events, Reviews, Interstitial };

struct RouteMatch {
  Endpoint endpoint;
  std::string board;  // BoardEntry and BoardPage: the board's name as sent (not yet checked)
};

// The endpoint of a percent-decoded path, or nullopt.
std::optional<RouteMatch> MatchRoute(std::string_view path);
// The methods an endpoint takes, as an Allow header lists them ("GET, HEAD").
const char* AllowedMethods(Endpoint endpoint);
bool IsAllowed(Endpoint endpoint, std::string_view method);

// PUT (upload) and GET (the player's own entry) of a board.
std::string BoardEntryPath(std::string_view board);
std::string BoardPagePath(std::string_view board, int64_t offset, int64_t limit);
std::string InterstitialPath(std::string_view unit);

}  // namespace aimwell::online
