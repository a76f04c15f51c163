/*
 * Maps token hashes to player ids in shards picked by hash, each pairing a recency list with an
 * index of iterators into it, both changed under the shard's lock.
 */
#include "TokenCache.h"

#include <functional>

namespace aimwell::server {

// Capacity 100 gives 6 entries a shard, 96 in all; below 16 each shard still holds one.
TokenCache::TokenCache(std::size_t capacity, Clock::duration maxAge)
    : _perShard(capacity / 16 > 0 ? capacity / 16 : 1), _maxAge(maxAge) {}

TokenCache::Shard& TokenCache::ShardOf(const std::string& tokenHash) {
  return _shards[std::hash<std::string>()(tokenHash) % _shards.size()];
}

std::optional<std::string> TokenCache::Find(const std::string& tokenHash, Clock::time_point now) {
  Shard& shard = ShardOf(tokenHash);
  std::lock_guard lock(shard.mutex);
  auto it = shard.index.find(tokenHash);
  if (it == shard.index.end()) return std::nullopt;
  if (now - it->second->added >= _maxAge) {
    shard.order.erase(it->second);
    shard.index.erase(it);
    return std::nullopt;
  }
  // splice moves the node itself, so the iterator in the index stays valid.
  shard.order.splice(shard.order.begin(), shard.order, it->second);
  return it->second->playerId;
}

void TokenCache::Remember(const std::string& tokenHash, const std::string& playerId, Clock::time_point now) {
  Shard& shard = ShardOf(tokenHash);
  std::lock_guard lock(shard.mutex);
  if (auto it = shard.index.find(tokenHash); it != shard.index.end()) {
    shard.order.erase(it->second);
    shard.index.erase(it);
  }
  shard.order.push_front(Entry{tokenHash, playerId, now});
  shard.index[tokenHash] = shard.order.begin();
  while (shard.order.size() > _perShard) {
    // Goes before pop_back because the key is read from the node.
    shard.index.erase(shard.order.back().tokenHash);
    shard.order.pop_back();
  }
}

}  // namespace aimwell::server
