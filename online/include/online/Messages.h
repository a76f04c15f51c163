#pragma once
// The request and answer bodies of aimwell-server's API. Their JSON forms are in
// MessageJson.h.
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace aimwell::online {

// POST /v1/players answers a new anonymous player.
struct SignUpAnswer {
  std::string playerId;  // 32 hex digits
  std::string token;     // 64 hex digits; the server keeps only its hash
};

// PUT /v1/leaderboards/{board}/me sends this.
struct ScoreUpload {
  int64_t score = 0;
};

// The player's entry: rank counts the players with a strictly higher score (from 0).
struct BoardEntry {
  int64_t rank = 0;
  int64_t score = 0;
  int64_t players = 0;
};

struct BoardRow {
  int64_t rank = 0;
  std::string playerId;
  int64_t score = 0;
};

// GET /v1/leaderboards/{board}?offset=O&limit=L answers this.
struct BoardPage {
  std::vector<BoardRow> entries;
  int64_t players = 0;
};

// An event parameter as it was sent: whole numbers and fractions are told apart, so the
// stored form is the one received.
using EventValue = std::variant<bool, int64_t, uint64_t, double, std::string>;

// POST /v1/events.
struct Event {
  std::string name;
  std::vector<std::pair<std::string, EventValue>> params;  // by name
};

// POST /v1/reviews.
struct Review {
  int stars = 0;
  std::string comment;  // empty: none
};

// GET /v1/ads/interstitial answers one creative (204 when none serves the unit).
struct Interstitial {
  std::string id;
  std::string title;
  std::string body;
  std::string color;  // #RRGGBB
  std::string url;    // https://, http:// or aimwell://
};

// Every error answer: {"error": "text"}.
struct ErrorBody {
  std::string error;
};

}  // namespace aimwell::online
