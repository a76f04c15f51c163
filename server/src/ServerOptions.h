#pragma once
// The command line of aimwell-server. Every option is one row of the table in
// ServerOptions.cpp (name, value, help text, how it is applied); the command line is
// split, and the usage text and the manual page are written, by engine::OptionTable from
// that table, as for the game.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aimwell::server {

struct ServerOptions {
  std::string db = "aimwell-server.sqlite3";
  bool dbGiven = false;           // --db on the command line (REDIS_URL in the environment is then not used)
  std::string redisUrl;           // empty: the embedded SQLite store
  std::string redisPasswordFile;  // the Redis password, read from this file (not the command line)
  bool fullSync = false;
  std::string bind = "127.0.0.1";
  int port = 8080;
  std::vector<std::string> boards;  // empty after parsing means the default board
  int64_t maxScore = 10'000'000;
  double tokenRate = 10;               // requests a second per token (burst 2x); 0 = off
  double addressRate = 100;            // requests a second per client address (burst 2x); 0 = off
  double signupRate = 5;               // new players a minute per client address (burst 4x); 0 = off
  int idlePlayerDays = 30;             // a player that never uploaded is removed after this; 0 = never
  std::string creativesFile;           // empty: the built-in creatives
  std::string webDir;                  // the web build's folder; empty: the default one, if it exists
  int threads = 0;                     // network threads; 0 = one per core
  int storeThreads = 32;               // threads that wait on the store (SQLite or Redis calls)
  int idleTimeoutSeconds = 5;          // a keep-alive connection without a request is closed after this
  int requestTimeoutSeconds = 10;      // a request must be read whole within this from its first byte
  int maxConnections = 10'000;         // open connections in total
  int maxConnectionsPerAddress = 256;  // open connections from one client address; 0 = no limit
  int drainSeconds = 10;               // on SIGTERM: time to answer what is in flight
  bool accessLog = false;
  bool help = false;
  bool version = false;
  bool man = false;  // print the manual page
};

inline constexpr const char* DEFAULT_BOARD = "GlobalRank";
// Scores are bounded by what the game sends (a 32-bit signed sum).
inline constexpr int64_t MAX_SCORE_LIMIT = 2'147'483'647;

struct ParsedOptions {
  ServerOptions options;
  std::string error;  // non-empty: a one-line message for the user
};

ParsedOptions ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();
/// aimwell-server(8), from the same table as the usage text.
std::string ServerManualPage(const std::string& version);

}  // namespace aimwell::server
