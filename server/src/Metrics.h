#pragma once
// Request counters and a latency histogram, shown in the Prometheus text format.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

namespace aimwell::server {

// The routes the metrics tell apart (a fixed set: request text never becomes a label).
enum class Route : int {
  Players,
  PutEntry,
  GetEntry,
  GetBoard,
  Events,
  Reviews,
  Ads,
  Health,
  Ready,
  Metrics,
  Static,
  Other,
  Count
};

const char* RouteName(Route route);

class Metrics {
 public:
  static constexpr std::array<double, 12> BUCKETS{0.0001, 0.00025, 0.0005, 0.001, 0.0025, 0.005,
                                                  0.01,   0.025,   0.05,   0.1,   0.5,    1.0};

  void Record(Route route, int status, double seconds);

  // gauges: writes the store's own lines (players, entries) in the same format.
  std::string Render(const std::function<void(std::string&)>& gauges) const;

 private:
  static constexpr int STATUS_SLOTS = 12;
  static int StatusSlot(int status);

  struct PerRoute {
    std::array<std::atomic<uint64_t>, STATUS_SLOTS> byStatus{};
    std::array<std::atomic<uint64_t>, BUCKETS.size()> buckets{};  // non-cumulative
    std::atomic<uint64_t> count{0};
    std::atomic<uint64_t> sumMicros{0};
  };
  std::array<PerRoute, static_cast<int>(Route::Count)> _routes;
};

}  // namespace aimwell::server
