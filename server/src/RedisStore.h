#pragma once
// The shared store: everything in one Redis, so any number of servers can run against it.
// Keys: "aimwell:token:<sha256 of token>" -> player id; "aimwell:players" (count);
// "aimwell:board:<name>" a sorted set of player id by best score (ZADD GT keeps the best;
// rank is ZCOUNT of the strictly higher scores); "aimwell:events" and "aimwell:reviews"
// are streams. Every board operation touches one key, in one Lua script, so it is atomic.
// Connections (hiredis, synchronous) are pooled: one per request thread at a time.
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Store.h"
#include "TokenCache.h"

namespace aimwell::server {

struct RedisAddress {
  std::string host = "127.0.0.1";
  int port = 6379;
  std::string username;
  std::string password;
  int database = 0;
};

// redis://[[user]:password@]host[:port][/db]. Returns nullopt on a malformed URL.
std::optional<RedisAddress> ParseRedisUrl(const std::string& url);

class RedisConnection;

class RedisStore final : public Store {
 public:
  static constexpr std::size_t TOKEN_CACHE_ENTRIES = 200'000;  // about 40 MB at most

  // Connects once to fail early; throws StoreError.
  // idlePlayerDays: a player without an entry expires after this (0: never).
  RedisStore(RedisAddress address, int idlePlayerDays);
  ~RedisStore() override;

  void CreatePlayer(const std::string& playerId, const std::string& tokenHash) override;
  std::optional<std::string> FindPlayer(const std::string& tokenHash) override;
  using Store::SubmitScore;
  BoardEntry SubmitScore(const std::string& board, const std::string& playerId, int64_t score,
                         const std::string& tokenHash) override;
  std::optional<BoardEntry> GetEntry(const std::string& board, const std::string& playerId) override;
  BoardPage GetPage(const std::string& board, int64_t offset, int64_t limit) override;
  void AppendEvent(const std::string& playerId, const std::string& name, const std::string& paramsJson) override;
  void AppendReview(const std::string& playerId, int stars, const std::string& comment) override;
  int64_t CountPlayers() override;
  int64_t CountEntries(const std::string& board) override;
  void CheckWritable() override;
  std::string Describe() const override;

 private:
  class Lease;
  Lease Acquire();
  void Release(std::unique_ptr<RedisConnection> connection);

  RedisAddress _address;
  int64_t _idleSeconds;
  TokenCache _tokens{TOKEN_CACHE_ENTRIES, std::chrono::minutes(10)};
  std::mutex _poolMutex;
  std::vector<std::unique_ptr<RedisConnection>> _idle;
};

}  // namespace aimwell::server
