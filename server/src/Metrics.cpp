/*
 * Counts answered requests per route and prints the totals as Prometheus text. Record adds one
 * request to its route's row of atomic counters and Render reads them later, so threads may do
 * both at once without a lock. StatusSlot, STATUSES and SlotName share one numbering of the status
 * slots and must change together. A Render during traffic is no snapshot: a request may already
 * show in one counter and not yet in another.
 */
#include "Metrics.h"

#include <cstdio>

namespace aimwell::server {

namespace {

// StatusSlot searches only the first ten entries; the two zeros just fill the array up to the slot
// count.
constexpr std::array<int, 12> STATUSES{200, 204, 400, 401, 404, 405, 413, 429, 500, 503, 0, 0};
// Slots 10 and 11 gather the other 4xx and 5xx codes.
constexpr int OTHER_4XX = 10;
constexpr int OTHER_5XX = 11;

const char* SlotName(int slot) {
  static const char* const NAMES[] = {"200", "204", "400", "401", "404", "405",
                                      "413", "429", "500", "503", "4xx", "5xx"};
  return NAMES[slot];
}

}  // namespace

// With no default case, a compiler can warn when a new Route has no name here.
const char* RouteName(Route route) {
  switch (route) {
    case Route::Players:
      return "players";
    case Route::PutEntry:
      return "put_entry";
    case Route::GetEntry:
      return "get_entry";
    case Route::GetBoard:
      return "get_board";
    case Route::Events:
      return "events";
    case Route::Reviews:
      return "reviews";
    case Route::Ads:
      return "ads";
    case Route::Health:
      return "healthz";
    case Route::Ready:
      return "readyz";
    case Route::Metrics:
      return "metrics";
    case Route::Static:
      return "static";
    case Route::Other:
    case Route::Count:
      break;
  }
  return "other";
}

// A listed code gives its own slot, so 404 gives 4; of the unlisted ones, 403 goes to slot 10 and
// 502 to slot 11.
int Metrics::StatusSlot(int status) {
  for (int i = 0; i < OTHER_4XX; ++i) {
    if (STATUSES[i] == status) return i;
  }
  return status >= 500 ? OTHER_5XX : OTHER_4XX;
}

void Metrics::Record(Route route, int status, double seconds) {
  // The route must be below Route::Count, since it indexes the array unchecked.
  PerRoute& r = _routes[static_cast<int>(route)];
  r.byStatus[StatusSlot(status)].fetch_add(1, std::memory_order_relaxed);
  r.count.fetch_add(1, std::memory_order_relaxed);
  // Whole microseconds let the sum be an integer atomic; a fraction of one is dropped.
  r.sumMicros.fetch_add(static_cast<uint64_t>(seconds * 1e6), std::memory_order_relaxed);
  // Only the first bound that fits is raised: 0.003 s counts in the 0.005 bucket alone. Above 1.0
  // s no bucket matches, and the request shows only in +Inf, through count.
  for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
    if (seconds <= BUCKETS[i]) {
      r.buckets[i].fetch_add(1, std::memory_order_relaxed);
      break;
    }
  }
}

std::string Metrics::Render(const std::function<void(std::string&)>& gauges) const {
  std::string out;
  char line[256];
  auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    out += line;
  };
  out += "# HELP aimwell_http_requests_total Requests answered, by route and status.\n";
  out += "# TYPE aimwell_http_requests_total counter\n";
  for (int route = 0; route < static_cast<int>(Route::Count); ++route) {
    for (int slot = 0; slot < STATUS_SLOTS; ++slot) {
      uint64_t n = _routes[route].byStatus[slot].load(std::memory_order_relaxed);
      if (n)
        add("aimwell_http_requests_total{route=\"%s\",status=\"%s\"} %llu\n", RouteName(Route(route)), SlotName(slot),
            static_cast<unsigned long long>(n));
    }
  }
  out += "# HELP aimwell_http_errors_total Requests answered with a 4xx or 5xx status, by route.\n";
  out += "# TYPE aimwell_http_errors_total counter\n";
  for (int route = 0; route < static_cast<int>(Route::Count); ++route) {
    uint64_t errors = 0;
    // Slots 0 and 1 are 200 and 204, so the errors start at slot 2, the 400s.
    for (int slot = 2; slot < STATUS_SLOTS; ++slot) errors += _routes[route].byStatus[slot].load();
    add("aimwell_http_errors_total{route=\"%s\"} %llu\n", RouteName(Route(route)),
        static_cast<unsigned long long>(errors));
  }
  out += "# HELP aimwell_http_request_duration_seconds Time from the request's arrival to its answer.\n";
  out += "# TYPE aimwell_http_request_duration_seconds histogram\n";
  for (int route = 0; route < static_cast<int>(Route::Count); ++route) {
    const PerRoute& r = _routes[route];
    const char* name = RouteName(Route(route));
    uint64_t cumulative = 0;
    for (std::size_t i = 0; i < BUCKETS.size(); ++i) {
      // A Prometheus bucket includes the smaller ones, so the separate counts are added up here.
      cumulative += r.buckets[i].load(std::memory_order_relaxed);
      add("aimwell_http_request_duration_seconds_bucket{route=\"%s\",le=\"%g\"} %llu\n", name, BUCKETS[i],
          static_cast<unsigned long long>(cumulative));
    }
    uint64_t count = r.count.load(std::memory_order_relaxed);
    add("aimwell_http_request_duration_seconds_bucket{route=\"%s\",le=\"+Inf\"} %llu\n", name,
        static_cast<unsigned long long>(count));
    add("aimwell_http_request_duration_seconds_sum{route=\"%s\"} %.6f\n", name,
        static_cast<double>(r.sumMicros.load(std::memory_order_relaxed)) / 1e6);
    add("aimwell_http_request_duration_seconds_count{route=\"%s\"} %llu\n", name,
        static_cast<unsigned long long>(count));
  }
  gauges(out);
  return out;
}

}  // namespace aimwell::server
