#pragma once
// The service's storage seam: players, leaderboard entries, events and reviews.
// SqliteStore (embedded, the default) and RedisStore (shared by many servers) implement it.
// Every operation is safe to call from many request threads at once; a failure of the
// underlying store is thrown as StoreError and answered 503.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "online/Messages.h"

namespace aimwell::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A player's entry on one board (rank = number of players with a strictly higher score),
// a row of a board and a page of rows: the protocol's own types.
using online::BoardEntry;
using online::BoardPage;
using online::BoardRow;

class Store {
 public:
  virtual ~Store() = default;

  // Adds a player; tokenHash is the hex SHA-256 of its bearer token (the token itself is never stored).
  virtual void CreatePlayer(const std::string& playerId, const std::string& tokenHash) = 0;
  // The player whose token hashes to tokenHash, if any.
  virtual std::optional<std::string> FindPlayer(const std::string& tokenHash) = 0;

  // Keeps the better of the stored and the given score; answers the entry after the write,
  // which is durable (as the store is configured) before this returns.
  // tokenHash: the player's token hash (a player's first upload keeps it from expiring).
  virtual BoardEntry SubmitScore(const std::string& board, const std::string& playerId, int64_t score,
                                 const std::string& tokenHash) = 0;
  BoardEntry SubmitScore(const std::string& board, const std::string& playerId, int64_t score) {
    return SubmitScore(board, playerId, score, std::string());
  }
  virtual std::optional<BoardEntry> GetEntry(const std::string& board, const std::string& playerId) = 0;
  // Rows best first (equal scores by player id, descending), from offset, at most limit of them.
  virtual BoardPage GetPage(const std::string& board, int64_t offset, int64_t limit) = 0;

  // Appends an analytics event; paramsJson is the validated parameters in canonical JSON.
  virtual void AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) = 0;
  virtual void AppendReview(const std::string& playerId, int stars, const std::string& comment) = 0;

  // For the metrics page.
  virtual int64_t CountPlayers() = 0;
  virtual int64_t CountEntries(const std::string& board) = 0;

  // Makes one small write (a probe) and throws StoreError when it fails: the store cannot
  // take writes (read-only database, full disk, Redis down or read-only).
  virtual void CheckWritable() = 0;
  // The same as a yes or no, for /readyz; never throws.
  bool CanWrite() {
    try {
      CheckWritable();
      return true;
    } catch (const StoreError&) {
      return false;
    }
  }

  // A short description for the start-up log line (no secrets).
  virtual std::string Describe() const = 0;
};

}  // namespace aimwell::server
