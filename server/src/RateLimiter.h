#pragma once
// Token buckets keyed by text (a token's hash or a client address): rate tokens a second,
// a burst of 2 x rate (at least 1). Thread-safe; idle buckets (full again) are dropped as the map grows.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace aimwell::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // rate 0 turns the limiter off.
  explicit RateLimiter(double rate) : _rate(rate), _burst(rate * 2 < 1 ? 1 : rate * 2) {}
  RateLimiter(double rate, double burst) : _rate(rate), _burst(burst < 1 ? 1 : burst) {}

  // Takes one token from key's bucket. Returns 0 when allowed, else the whole seconds
  // (at least 1) after which the next request would be allowed, for Retry-After.
  int Take(const std::string& key, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  void DropFullBuckets(Clock::time_point now);

  double _rate;
  double _burst;
  std::mutex _mutex;
  std::unordered_map<std::string, Bucket> _buckets;
  std::size_t _sweepAt = 4096;
};

}  // namespace aimwell::server
