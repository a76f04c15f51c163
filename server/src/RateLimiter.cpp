/*
 * Refills a bucket only when its key asks again, from the time passed since its last update, so no
 * timer is needed.
 */
#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace aimwell::server {

int RateLimiter::Take(const std::string& key, Clock::time_point now) {
  if (_rate <= 0) return 0;
  std::lock_guard lock(_mutex);
  auto [it, inserted] = _buckets.try_emplace(key, Bucket{_burst, now});
  Bucket& bucket = it->second;
  if (!inserted) {
    double elapsed = std::chrono::duration<double>(now - bucket.updated).count();
    bucket.tokens = std::min(_burst, bucket.tokens + std::max(0.0, elapsed) * _rate);
    bucket.updated = std::max(bucket.updated, now);
  }
  if (bucket.tokens >= 1) {
    bucket.tokens -= 1;
    if (inserted && _buckets.size() >= _sweepAt) DropFullBuckets(now);
    return 0;
  }
  // At rate 0.5 with 0.25 tokens left, 0.75 is lacking: 1.5 s, rounded up to 2.
  return std::max(1, static_cast<int>(std::ceil((1 - bucket.tokens) / _rate)));
}

void RateLimiter::DropFullBuckets(Clock::time_point now) {
  std::erase_if(_buckets, [&](const auto& item) {
    double elapsed = std::chrono::duration<double>(now - item.second.updated).count();
    return item.second.tokens + elapsed * _rate >= _burst;
  });
  // Waiting for the map to double spreads a sweep's cost over many new keys.
  _sweepAt = std::max<std::size_t>(4096, 2 * _buckets.size());
}

}  // namespace aimwell::server
