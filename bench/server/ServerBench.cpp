// aimwell-server under load: concurrent loopback clients (one keep-alive connection each)
// against a board of a million players, on the embedded store and on Redis, with GET
// /healthz on the same server in the same run as the floor of the HTTP stack; then /healthz
// beside 10,000 idle connections, and the server's memory after each attack of the HTTP
// layer's test table.
//
//   ServerBench [--players N] [--clients 64,1024] [--requests N] [--idle N]
//               [--backend sqlite|redis|both] [--sqlite-sync normal|full]
//               [--redis-appendfsync no|everysec|always] [--no-attacks] [Google Benchmark flags]
//
// --requests is per row, shared by the clients (default 64,000). Rank lookups ask GET
// /v1/leaderboards/GlobalRank/me of a random player; uploads PUT a score above every seeded
// one, so (nearly) every upload moves the player and writes; deep pages GET 100 rows at a
// random offset of the whole board. Counters: p50_us and p99_us of one request's latency,
// items_per_second requests a second, rss_mib the server's private memory (RssAnon) after
// the row (in the idle row: with the idle connections open).
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <barrier>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <sstream>
#include <thread>

#include "BoardSeeder.h"
#include "ChildProcess.h"
#include "RawClient.h"

using namespace aimwell::server;
using namespace aimwell::server::bench;
using namespace std::chrono_literals;

namespace {

int64_t g_players = 1'000'000;
int64_t g_requests = 64'000;
int g_idle = 10'000;
std::vector<int> g_clients{64, 1024};
int g_port = 0;
pid_t g_serverPid = 0;

// Latencies of every client of the current run, gathered after the timed loop.
std::mutex g_latencyMutex;
std::vector<double> g_latencies;
std::optional<std::barrier<>> g_barrier;
std::vector<std::unique_ptr<test::RawClient>> g_idleConnections;

struct Figures {
  double requestsPerSecond = 0;
  double p50 = 0;
  double p99 = 0;
  double rssMiB = 0;
};
std::map<std::string, std::map<std::string, Figures>> g_results;  // backend -> row -> figures
std::vector<std::string> g_rowOrder;
std::string g_backend;

// The server's private memory (RssAnon: heap and stacks). Its whole resident size also
// counts the SQLite file's pages once per connection that maps them (every read connection
// maps the database), which is page cache shared with the system, not the server's own.
double ServerMiB(const char* field = "RssAnon:") {
  std::ifstream status("/proc/" + std::to_string(g_serverPid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024;
  }
  return 0;
}
double ServerRssMiB() { return ServerMiB(); }

void StartRun(const benchmark::State& state) {
  g_latencies.clear();
  g_barrier.emplace(state.threads());
}

void OpenIdle(const benchmark::State& state) {
  StartRun(state);
  for (int i = 0; i < g_idle; ++i) g_idleConnections.push_back(std::make_unique<test::RawClient>(g_port));
  std::this_thread::sleep_for(1s);  // all of them accepted
}

void CloseIdle(const benchmark::State&) { g_idleConnections.clear(); }

enum class Request { Health, Lookup, Upload, DeepPage };

void Run(benchmark::State& state, Request kind, const std::string& row) {
  httplib::Client client("127.0.0.1", g_port);
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  client.set_read_timeout(30s);
  client.set_connection_timeout(30s);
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
    httplib::Result result = kind == Request::Health   ? client.Get("/healthz")
                             : kind == Request::Lookup ? client.Get("/v1/leaderboards/GlobalRank/me", headers)
                             : kind == Request::Upload
                                 ? client.Put("/v1/leaderboards/GlobalRank/me", headers, body, "application/json")
                                 : client.Get("/v1/leaderboards/GlobalRank?limit=100&offset=" + std::to_string(player));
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
    Figures& f = g_results[g_backend][row];
    f.p50 = at(0.50);
    f.p99 = at(0.99);
    f.rssMiB = ServerRssMiB();
    state.counters["rss_mib"] = f.rssMiB;
  }
}

void Add(const std::string& row, Request kind, int clients, void (*setup)(const benchmark::State&),
         void (*teardown)(const benchmark::State&) = nullptr) {
  if (std::find(g_rowOrder.begin(), g_rowOrder.end(), row) == g_rowOrder.end()) g_rowOrder.push_back(row);
  auto* b = benchmark::RegisterBenchmark((g_backend + "/" + row).c_str(),
                                         [kind, row](benchmark::State& s) { Run(s, kind, row); })
                ->Threads(clients)
                ->Iterations(std::max<int64_t>(1, g_requests / clients))
                ->UseRealTime()
                ->Setup(setup);
  if (teardown) b->Teardown(teardown);
}

void Register() {
  for (int clients : g_clients) {
    std::string c = "c" + std::to_string(clients) + "/";
    Add(c + "healthz", Request::Health, clients, StartRun);
    Add(c + "rank_lookup", Request::Lookup, clients, StartRun);
    Add(c + "upload", Request::Upload, clients, StartRun);
    Add(c + "deep_page", Request::DeepPage, clients, StartRun);
    Add(c + "healthz_again", Request::Health, clients, StartRun);
  }
  Add("idle" + std::to_string(g_idle) + "/c64/healthz", Request::Health, 64, OpenIdle, CloseIdle);
}

// Passes throughput into g_results as the runs are reported.
class Collector : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      std::string full = run.benchmark_name();
      std::string row = full.substr(full.find('/') + 1);
      row = row.substr(0, row.find("/iterations"));
      auto items = run.counters.find("items_per_second");
      if (items != run.counters.end()) g_results[g_backend][row].requestsPerSecond = items->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

// The attacks of the HTTP layer's tests, one after the other; the server's memory after each.
void Attacks() {
  struct Attack {
    const char* name;
    std::string start;
    std::string repeat;
    std::size_t bytes;
  };
  const std::vector<Attack> attacks{
      {"chunked PUT of 100 MiB", "PUT /v1/leaderboards/GlobalRank/me HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n",
       "10000\r\n" + std::string(0x10000, 'z') + "\r\n", 100u << 20},
      {"br body of 1 MiB", "POST /nothing HTTP/1.1\r\nContent-Encoding: br\r\nContent-Length: 1048576\r\n\r\n",
       std::string(65536, '\x1b'), 1u << 20},
      {"request line of 64 MiB", "GET /", std::string(65536, 'a'), 64u << 20},
      {"header line of 64 MiB", "GET /healthz HTTP/1.1\r\nX-Endless: ", std::string(65536, 'b'), 64u << 20},
      {"a million headers", "GET /healthz HTTP/1.1\r\n", std::string(8192 * 8, 'x'), 8u << 20},
      {"Range of 2,700 parts on /metrics", "GET /metrics HTTP/1.1\r\nRange: bytes=0-" + std::string(5400, ','),
       "\r\n\r\n", 4},
  };
  std::printf("\n%-36s %12s %12s   (private memory, RssAnon)\n", "attack", "before", "after");
  for (const Attack& attack : attacks) {
    double before = ServerRssMiB();
    {
      test::RawClient client(g_port);
      std::size_t sent = 0;
      bool first = true;
      client.SendUntilAnswered([&] {
        if (first) {
          first = false;
          return attack.start;
        }
        if (sent >= attack.bytes) return std::string();
        sent += attack.repeat.size();
        return attack.repeat;
      });
      client.Read(10s);
    }
    std::this_thread::sleep_for(1s);
    std::printf("%-36s %8.1f MiB %8.1f MiB\n", attack.name, before, ServerRssMiB());
  }
  // 1,000 connections that each send one header byte a second, until the deadline ends them.
  double before = ServerRssMiB();
  {
    std::vector<std::unique_ptr<test::RawClient>> slow;
    for (int i = 0; i < 1000; ++i) {
      slow.push_back(std::make_unique<test::RawClient>(g_port));
      slow.back()->Send("GET /healthz HTTP/1.1\r\nX-Slow: ");
    }
    for (int s = 0; s < 12; ++s) {
      for (auto& c : slow) c->Send("a");
      std::this_thread::sleep_for(1s);
    }
  }
  std::this_thread::sleep_for(1s);
  std::printf("%-36s %8.1f MiB %8.1f MiB\n", "1,000 slow headers (12 s)", before, ServerRssMiB());
}

struct Options {
  std::string backends = "both";
  std::string sqliteSync = "normal";
  std::string appendfsync = "no";
  bool attacks = true;
};

bool RunBackend(const std::string& backend, const Options& o, const std::string& dir, int argc, char** argv) {
  test::ChildProcess redis;
  test::ChildProcess server;
  std::string error;
  // Every client comes from 127.0.0.1, and the idle connections stay for the whole row.
  std::vector<std::string> args{"--port",
                                "0",
                                "--token-rate",
                                "0",
                                "--address-rate",
                                "0",
                                "--signup-rate",
                                "0",
                                "--max-connections",
                                "20000",
                                "--max-connections-per-address",
                                "0",
                                "--idle-timeout",
                                "600"};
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
  g_serverPid = server.Pid();
  g_backend = backend;
  std::fprintf(stderr, "server memory at start: %.1f MiB private (RssAnon), %.1f MiB resident (VmRSS)\n",
               ServerRssMiB(), ServerMiB("VmRSS:"));
  benchmark::ClearRegisteredBenchmarks();
  Register();
  benchmark::Initialize(&argc, argv);
  Collector reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (o.attacks) {
    std::printf("\n%s:", backend.c_str());
    Attacks();
  }
  server.StopWith(SIGTERM);
  if (redis.Running()) redis.StopWith(SIGTERM);
  return true;
}

std::vector<int> ParseList(const std::string& text) {
  std::vector<int> values;
  std::stringstream in(text);
  for (std::string item; std::getline(in, item, ',');) values.push_back(std::stoi(item));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  std::vector<char*> rest{argv[0]};
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--players" && i + 1 < argc) {
      g_players = std::stoll(argv[++i]);
    } else if (arg == "--clients" && i + 1 < argc) {
      g_clients = ParseList(argv[++i]);
    } else if (arg == "--requests" && i + 1 < argc) {
      g_requests = std::stoll(argv[++i]);
    } else if (arg == "--idle" && i + 1 < argc) {
      g_idle = std::stoi(argv[++i]);
    } else if (arg == "--backend" && i + 1 < argc) {
      o.backends = argv[++i];
    } else if (arg == "--sqlite-sync" && i + 1 < argc) {
      o.sqliteSync = argv[++i];
    } else if (arg == "--redis-appendfsync" && i + 1 < argc) {
      o.appendfsync = argv[++i];
    } else if (arg == "--no-attacks") {
      o.attacks = false;
    } else {
      rest.push_back(argv[i]);
    }
  }
  signal(SIGPIPE, SIG_IGN);
  // The idle connections and the clients are file descriptors of this process too.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-server-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 1;
  bool ok = true;
  for (const char* backend : {"sqlite", "redis"}) {
    if (o.backends != "both" && o.backends != backend) continue;
    int restCount = static_cast<int>(rest.size());
    ok = RunBackend(backend, o, pattern, restCount, rest.data()) && ok;
  }
  std::filesystem::remove_all(pattern);

  std::printf("\n%-8s %-26s %10s %9s %9s %9s %16s %14s\n", "backend", "row", "req/s", "p50 us", "p99 us", "anon MiB",
              "req/s / healthz", "p99 / healthz");
  for (auto& [backend, rows] : g_results) {
    for (const std::string& row : g_rowOrder) {
      const Figures& f = rows[row];
      // Against the health check at the same number of clients.
      std::string prefix = row.rfind("idle", 0) == 0 ? "c64/" : row.substr(0, row.rfind('/') + 1);
      const Figures& health = rows[prefix + "healthz"];
      std::printf("%-8s %-26s %10.0f %9.0f %9.0f %9.1f %16.2f %14.2f\n", backend.c_str(), row.c_str(),
                  f.requestsPerSecond, f.p50, f.p99, f.rssMiB,
                  health.requestsPerSecond > 0 ? f.requestsPerSecond / health.requestsPerSecond : 0,
                  health.p99 > 0 ? f.p99 / health.p99 : 0);
    }
  }
  return ok ? 0 : 1;
}
