#pragma once
// The command line of aimwell-server.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aimwell::server {

struct ServerOptions {
  std::string db = "aimwell-server.sqlite3";
  std::string redisUrl;  // empty: the embedded SQLite store
  bool fullSync = false;
  std::string bind = "127.0.0.1";
  int port = 8080;
  std::vector<std::string> boards;  // empty after parsing means the default board
  int64_t maxScore = 10'000'000;
  double tokenRate = 10;      // requests a second per token (burst 2x); 0 = off
  double addressRate = 100;   // requests a second per client address (burst 2x); 0 = off
  std::string creativesFile;  // empty: the built-in creatives
  int threads = 128;
  int timeoutSeconds = 5;
  bool accessLog = false;
  bool help = false;
  bool version = false;
};

inline constexpr const char* DEFAULT_BOARD = "GlobalRank";
// Scores are bounded by what the game sends (a 32-bit signed sum).
inline constexpr int64_t MAX_SCORE_LIMIT = 2'147'483'647;

struct ParsedOptions {
  ServerOptions options;
  std::string error;  // non-empty: a one-line message for the user
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
const char* ServerUsage();

}  // namespace aimwell::server
