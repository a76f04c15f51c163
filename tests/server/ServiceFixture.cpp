/*
 * Starts the server as a child process for each parameterised test, with a redis-server before it
 * when the parameter asks for one, and talks to it over HTTP. SetUp goes in order of need: the
 * directory that holds either store, then Redis and its port, then the server, whose arguments
 * name them. StartServer reads the port out of the server's own output into `port`, and the HTTP
 * helpers connect there, so they work only once it has succeeded. TearDown stops the server before
 * the store it uses, and deletes the directory last.
 */
#include "ServiceFixture.h"

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace aimwell::server::test {

namespace {

using namespace std::chrono_literals;

// The zeroed sin_port asks the kernel for a free port, and getsockname tells which one it gave.
// The socket is closed before returning, so another process can take the port before the caller
// uses it. Returns 0 when bind or getsockname fails.
int FreeLoopbackPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
    port = ntohs(address.sin_port);
  }
  close(fd);
  return port;
}

}  // namespace

std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Redis";
}

nlohmann::json Body(const httplib::Result& result) {
  if (!result) return nlohmann::json::object();
  nlohmann::json body = nlohmann::json::parse(result->body, nullptr, false);
  return body.is_discarded() ? nlohmann::json::object() : body;
}

void ServiceTest::SetUp() {
  std::string pattern = (std::filesystem::temp_directory_path() / "aimwell-server-test-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so pattern holds the real path afterwards.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  dir = pattern;
  if (GetParam() == Backend::Redis) {
    StartRedis();
    // A fatal failure inside StartRedis returns only from that function, so it has to be checked
    // here.
    if (HasFatalFailure()) return;
  }
  StartServer();
}

void ServiceTest::TearDown() {
  if (_server.Running()) _server.StopWith(SIGKILL);
  if (_redis.Running()) _redis.StopWith(SIGTERM);
  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
}

void ServiceTest::StartRedis() {
  // redis-server must be there (scripts/setup.sh installs it): a missing one fails the Redis
  // run rather than skipping it.
  for (int attempt = 0; attempt < 3; ++attempt) {
    _redisPort = FreeLoopbackPort();
    if (LaunchRedis()) return;
    // A recorded failure means the binary could not be launched, which another port would not
    // cure; a launch that merely never became ready records none and is tried again.
    if (HasFailure()) return;
    // Most likely the port was taken meanwhile: try another.
  }
  FAIL() << "redis-server did not start";
}

bool ServiceTest::LaunchRedis() {
  std::string error;
  // Every write on disk before Redis answers, as in production (DEPLOYMENT.md).
  bool started = _redis.Start(REDIS_SERVER_BINARY,
                              {"--bind", "127.0.0.1", "--port", std::to_string(_redisPort), "--save", "", "--dir", dir,
                               "--appendonly", "yes", "--appendfsync", "always"},
                              error);
  EXPECT_TRUE(started) << error << " (redis-server is required; scripts/setup.sh installs it)";
  if (!started) return false;
  if (_redis.ReadLineContaining("Ready to accept connections", 10s)) return true;
  _redis.StopWith(SIGKILL);
  return false;
}

void ServiceTest::StopRedis() { _redis.StopWith(SIGTERM); }

void ServiceTest::RestartRedis() { ASSERT_TRUE(LaunchRedis()) << "redis-server did not start again"; }

void ServiceTest::StartServer(std::vector<std::string> extraArgs) {
  std::vector<std::string> args{"--port", "0", "--token-rate", "0", "--address-rate", "0", "--signup-rate", "0"};
  if (GetParam() == Backend::Sqlite) {
    args.insert(args.end(), {"--db", dir + "/service.sqlite3"});
  } else {
    args.insert(args.end(), {"--redis", "redis://127.0.0.1:" + std::to_string(_redisPort)});
  }
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  _lastArgs = extraArgs;
  if (_server.Running()) _server.StopWith(SIGKILL);
  std::string error;
  ASSERT_TRUE(_server.Start(AIMWELL_SERVER_BINARY, args, error, serverStderr)) << error;
  std::optional<std::string> line = _server.ReadLineContaining("listening on", 30s);
  ASSERT_TRUE(line) << "aimwell-server did not start";
  listeningLine = *line;
  // "aimwell-server: listening on 127.0.0.1:PORT (...)"
  auto colon = line->find(':', line->find("listening on"));
  port = std::stoi(line->substr(colon + 1));
  ASSERT_GT(port, 0);
}

int64_t ServiceTest::ServerRssKiB() const {
  std::ifstream status("/proc/" + std::to_string(_server.Pid()) + "/status");
  for (std::string line; std::getline(status, line);) {
    // For "VmRSS:   5120 kB" the six characters of the label are cut off, and stoll skips the
    // blanks and stops before the unit: 5120.
    if (line.rfind("VmRSS:", 0) == 0) return std::stoll(line.substr(6));
  }
  return 0;
}

void ServiceTest::KillServer() { _server.StopWith(SIGKILL); }

int ServiceTest::TerminateServer() { return _server.StopWith(SIGTERM); }

httplib::Client ServiceTest::Client() const {
  httplib::Client client("127.0.0.1", port);
  client.set_connection_timeout(5s);
  client.set_read_timeout(10s);
  return client;
}

Player ServiceTest::NewPlayer() {
  auto result = Client().Post("/v1/players", "", "application/json");
  // Not fatal: after a failed request the caller still gets a Player, with empty strings.
  EXPECT_TRUE(result && result->status == 200) << (result ? result->body : "no answer");
  nlohmann::json body = Body(result);
  return {body.value("playerId", ""), body.value("token", "")};
}

httplib::Result ServiceTest::PutScore(const std::string& token, const nlohmann::json& body, const std::string& board) {
  return Client().Put("/v1/leaderboards/" + board + "/me", {{"Authorization", "Bearer " + token}}, body.dump(),
                      "application/json");
}

httplib::Result ServiceTest::GetEntry(const std::string& token, const std::string& board) {
  return Client().Get("/v1/leaderboards/" + board + "/me", {{"Authorization", "Bearer " + token}});
}

}  // namespace aimwell::server::test
