#pragma once
// Token hash -> player id, remembered in the process so a Redis lookup is one command (the
// entry script) instead of two. A mapping never changes while it lives; an entry is kept at
// most maxAge (a player that never uploads expires in Redis, and a cached entry must not
// outlive it by much) and the least recently used ones go first once a shard is full.
// Thread-safe: sixteen shards, each with its own lock.
#include <array>
#include <chrono>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace aimwell::server {

class TokenCache {
 public:
  using Clock = std::chrono::steady_clock;

  TokenCache(std::size_t capacity, Clock::duration maxAge);

  std::optional<std::string> Find(const std::string& tokenHash, Clock::time_point now = Clock::now());
  void Remember(const std::string& tokenHash, const std::string& playerId, Clock::time_point now = Clock::now());

 private:
  struct Entry {
    std::string tokenHash;
    std::string playerId;
    Clock::time_point added;
  };
  struct Shard {
    std::mutex mutex;
    std::list<Entry> order;  // most recently used first
    std::unordered_map<std::string, std::list<Entry>::iterator> index;
  };
  Shard& ShardOf(const std::string& tokenHash);

  std::size_t _perShard;
  Clock::duration _maxAge;
  std::array<Shard, 16> _shards;
};

}  // namespace aimwell::server
