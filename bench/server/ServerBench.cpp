// aimwell-server under load: 64 concurrent loopback clients (one keep-alive connection
// each) against a board of a million players, on the embedded store and on Redis, with
// GET /healthz on the same server in the same run as the floor of the HTTP stack.
//
//   ServerBench [--players N] [--backend sqlite|redis|both] [--sqlite-sync normal|full]
//               [--redis-appendfsync no|everysec|always] [Google Benchmark flags]
//
// Rank lookups ask GET /v1/leaderboards/GlobalRank/me of a random player; uploads PUT a
// score above every seeded one, so (nearly) every upload moves the player and writes.
// Counters: p50_us and p99_us of one request's latency; items_per_second is requests a second.
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <random>

#include "BoardSeeder.h"
#include "ChildProcess.h"

using namespace aimwell::server;
using namespace aimwell::server::bench;
using namespace std::chrono_literals;

namespace {

constexpr int CLIENTS = 64;
constexpr int REQUESTS_PER_CLIENT = 1000;

int64_t g_players = 1'000'000;
int g_port = 0;

// Latencies of every client of the current run, gathered after the timed loop.
std::mutex g_latencyMutex;
std::vector<double> g_latencies;
std::optional<std::barrier<>> g_barrier;

struct Figures {
  double requestsPerSecond = 0;
  double p50 = 0;
  double p99 = 0;
};
std::map<std::string, std::map<std::string, Figures>> g_results;  // backend -> request -> figures
std::string g_backend;

void StartRun(const benchmark::State& state) {
  g_latencies.clear();
  g_barrier.emplace(state.threads());
}

enum class Request { Health, Lookup, Upload };

void Run(benchmark::State& state, Request kind, const char* name) {
  httplib::Client client("127.0.0.1", g_port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(10s);
  std::mt19937_64 random(static_cast<uint64_t>(state.thread_index()) * 7919 + 1);
  std::uniform_int_distribution<int64_t> anyPlayer(0, g_players - 1);
  std::uniform_int_distribution<int64_t> newScore(SEED_SCORE_LIMIT, 10'000'000);
  std::vector<double> latencies;
  latencies.reserve(static_cast<std::size_t>(state.max_iterations));
  int64_t failures = 0;
  for (auto _ : state) {
    int64_t player = anyPlayer(random);
    std::string token = kind == Request::Health ? std::string() : BenchToken(player);
    std::string body = kind == Request::Upload ? "{\"score\":" + std::to_string(newScore(random)) + "}" : "";
    httplib::Headers headers{{"Authorization", "Bearer " + token}};
    auto start = std::chrono::steady_clock::now();
    httplib::Result result = kind == Request::Health ? client.Get("/healthz")
                             : kind == Request::Lookup
                                 ? client.Get("/v1/leaderboards/GlobalRank/me", headers)
                                 : client.Put("/v1/leaderboards/GlobalRank/me", headers, body, "application/json");
    latencies.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    if (!result || result->status != 200) ++failures;
  }
  {
    std::lock_guard lock(g_latencyMutex);
    g_latencies.insert(g_latencies.end(), latencies.begin(), latencies.end());
  }
  g_barrier->arrive_and_wait();
  state.SetItemsProcessed(state.iterations());
  state.counters["failures"] = static_cast<double>(failures);
  if (state.thread_index() == 0) {
    std::sort(g_latencies.begin(), g_latencies.end());
    auto at = [](double q) { return g_latencies[static_cast<std::size_t>(q * double(g_latencies.size() - 1))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    Figures& f = g_results[g_backend][name];
    f.p50 = at(0.50);
    f.p99 = at(0.99);
  }
}

void Register(const std::string& backend) {
  for (auto [kind, name] : {std::pair{Request::Health, "healthz"},
                            {Request::Lookup, "rank_lookup"},
                            {Request::Upload, "upload"},
                            {Request::Health, "healthz_again"}}) {
    benchmark::RegisterBenchmark((backend + "/" + name).c_str(),
                                 [kind = kind, name = name](benchmark::State& s) { Run(s, kind, name); })
        ->Threads(CLIENTS)
        ->Iterations(REQUESTS_PER_CLIENT)
        ->UseRealTime()
        ->Setup(StartRun);
  }
}

// Passes throughput into g_results as the runs are reported.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string full = run.benchmark_name();
      std::string name = full.substr(full.find('/') + 1);
      name = name.substr(0, name.find('/'));
      auto items = run.counters.find("items_per_second");
      if (items != run.counters.end()) g_results[g_backend][name].requestsPerSecond = items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

struct Options {
  std::string backends = "both";
  std::string sqliteSync = "normal";
  std::string appendfsync = "no";
};

bool RunBackend(const std::string& backend, const Options& o, const std::string& dir, int argc, char** argv) {
  aimwell::server::test::ChildProcess redis;
  aimwell::server::test::ChildProcess server;
  std::string error;
  std::vector<std::string> args{"--port", "0", "--token-rate", "0", "--address-rate", "0", "--threads", "128"};
  std::fprintf(stderr, "seeding %lld players into %s...\n", static_cast<long long>(g_players), backend.c_str());
  if (backend == "sqlite") {
    std::string db = dir + "/bench.sqlite3";
    SeedSqlite(db, "GlobalRank", g_players);
    args.insert(args.end(), {"--db", db, "--sync", o.sqliteSync});
  } else {
    int redisPort = 20000 + static_cast<int>(getpid() % 20000);
    std::vector<std::string> redisArgs{"--bind", "127.0.0.1", "--port", std::to_string(redisPort),
                                       "--save", "",          "--dir",  dir};
    if (o.appendfsync != "no")
      redisArgs.insert(redisArgs.end(), {"--appendonly", "yes", "--appendfsync", o.appendfsync});
    if (!redis.Start("redis-server", redisArgs, error) || !redis.ReadLineContaining("Ready to accept", 10s)) {
      std::fprintf(stderr, "redis-server did not start: %s\n", error.c_str());
      return false;
    }
    SeedRedis(redisPort, "GlobalRank", g_players);
    args.insert(args.end(), {"--redis", "redis://127.0.0.1:" + std::to_string(redisPort)});
  }
  if (!server.Start(AIMWELL_SERVER_BINARY, args, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  auto line = server.ReadLineContaining("listening on", 60s);
  if (!line) return false;
  g_port = std::stoi(line->substr(line->find(':', line->find("listening on")) + 1));
  g_backend = backend;
  benchmark::ClearRegisteredBenchmarks();
  Register(backend);
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  server.StopWith(SIGTERM);
  if (redis.Running()) redis.StopWith(SIGTERM);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--players" && i + 1 < argc) {
      g_players = std::stoll(argv[++i]);
    } else if (arg == "--backend" && i + 1 < argc) {
      o.backends = argv[++i];
    } else if (arg == "--sqlite-sync" && i + 1 < argc) {
      o.sqliteSync = argv[++i];
    } else if (arg == "--redis-appendfsync" && i + 1 < argc) {
      o.appendfsync = argv[++i];
    } else {
      rest.push_back(argv[i]);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-server-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  bool ok = true;
  for (const char* backend : {"sqlite", "redis"}) {
    if (o.backends != "both" && o.backends != backend) continue;
    int restCount = static_cast<int>(rest.size());
    ok = RunBackend(backend, o, pattern, restCount, rest.data()) && ok;
  }
  std::filesystem::remove_all(pattern);

  std::printf("\n%-8s %-14s %10s %9s %9s %16s %14s\n", "backend", "request", "req/s", "p50 us", "p99 us",
              "req/s / healthz", "p99 / healthz");
  for (auto& [backend, requests] : g_results) {
    const Figures& health = requests["healthz"];
    for (const char* name : {"healthz", "rank_lookup", "upload", "healthz_again"}) {
      const Figures& f = requests[name];
      std::printf("%-8s %-14s %10.0f %9.0f %9.0f %16.2f %14.2f\n", backend.c_str(), name, f.requestsPerSecond, f.p50,
                  f.p99, health.requestsPerSecond > 0 ? f.requestsPerSecond / health.requestsPerSecond : 0,
                  health.p99 > 0 ? f.p99 / health.p99 : 0);
    }
  }
  return ok ? 0 : 1;
}
