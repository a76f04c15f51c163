/*
 * Maps API paths to endpoints for the server and builds the same paths for clients. MatchRoute
 * looks at the path alone; the method is judged separately by IsAllowed, which reads the list that
 * AllowedMethods returns, so that list is the one place to change. Builders percent-encode names,
 * while MatchRoute expects a path already decoded.
 */
#include "online/Routes.h"

namespace aimwell::online {

namespace {

// Unreserved characters stay; the rest is %XX.
std::string Encode(std::string_view text) {
  static constexpr char HEX[] = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
                 c == '.' || c == '~';
    if (plain) {
      out += c;
    } else {
      // A plain char may be signed; without the cast, bytes from 0x80 up could give a negative
      // index into HEX. Byte 0xC3 becomes %C3.
      auto byte = static_cast<unsigned char>(c);
      out += '%';
      out += HEX[byte >> 4];
      out += HEX[byte & 15];
    }
  }
  return out;
}

}  // namespace

std::optional<RouteMatch> MatchRoute(std::string_view path) {
  struct Fixed {
    std::string_view path;
    Endpoint endpoint;
  };
  static constexpr Fixed FIXED[] = {
      {HEALTH_PATH, Endpoint::Health},
      {READY_PATH, Endpoint::Ready},
      {METRICS_PATH, Endpoint::Metrics},
      {PLAYERS_PATH, Endpoint::Players},
      {EVENTS_PATH, Endpoint::Events},
      {REVIEWS_PATH, Endpoint::Reviews},
      {INTERSTITIAL_PATH, Endpoint::Interstitial},
  };
  for (const Fixed& fixed : FIXED) {
    if (path == fixed.path) return RouteMatch{fixed.endpoint, {}};
  }
  // substr shortens itself to a path that is too short, so no length test is needed.
  if (path.substr(0, BOARDS_PATH.size()) != BOARDS_PATH) return std::nullopt;
  std::string_view rest = path.substr(BOARDS_PATH.size());
  std::size_t slash = rest.find('/');
  if (slash == std::string_view::npos) {
    if (rest.empty()) return std::nullopt;
    return RouteMatch{Endpoint::BoardPage, std::string(rest)};
  }
  // "abc/me" matches board "abc"; "/me", "abc/" and "abc/me/" do not match.
  if (slash == 0 || rest.substr(slash) != "/me") return std::nullopt;
  return RouteMatch{Endpoint::BoardEntry, std::string(rest.substr(0, slash))};
}

const char* AllowedMethods(Endpoint endpoint) {
  switch (endpoint) {
    case Endpoint::Players:
    case Endpoint::Events:
    case Endpoint::Reviews:
      return "POST";
    case Endpoint::BoardEntry:
      return "GET, HEAD, PUT";
    default:
      return "GET, HEAD";
  }
}

bool IsAllowed(Endpoint endpoint, std::string_view method) {
  std::string_view allowed = AllowedMethods(endpoint);
  while (!allowed.empty()) {
    std::size_t comma = allowed.find(", ");
    // Whole list items are compared, so "GE" does not match "GET". For the last item `comma` is
    // npos, and substr then takes all that is left.
    if (allowed.substr(0, comma) == method) return true;
    allowed = comma == std::string_view::npos ? std::string_view() : allowed.substr(comma + 2);
  }
  return false;
}

std::string BoardEntryPath(std::string_view board) { return std::string(BOARDS_PATH) + Encode(board) + "/me"; }

std::string BoardPagePath(std::string_view board, int64_t offset, int64_t limit) {
  return std::string(BOARDS_PATH) + Encode(board) + "?offset=" + std::to_string(offset) +
         "&limit=" + std::to_string(limit);
}

std::string InterstitialPath(std::string_view unit) { return std::string(INTERSTITIAL_PATH) + "?unit=" + Encode(unit); }

}  // namespace aimwell::online
