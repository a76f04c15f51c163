#pragma once
// Runs the real aimwell-server for a test, on the embedded store or on a real redis-server,
// each on a free loopback port in a fresh temporary directory.
#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"

namespace aimwell::server::test {

enum class Backend { Sqlite, Redis };

std::string BackendName(const ::testing::TestParamInfo<Backend>& info);

struct Player {
  std::string playerId;
  std::string token;
};

class ServiceTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // (Re)starts the server with the backend's store and extra options (rate limits are off
  // unless the options set them). Fails the test when it does not come up.
  void StartServer(std::vector<std::string> extraArgs = {});
  // SIGKILL, no chance to flush anything; or SIGTERM, returning the exit status.
  void KillServer();
  int TerminateServer();

  // Stops the Redis run's redis-server, or starts it again on the same port and folder.
  void StopRedis();
  void RestartRedis();

  httplib::Client Client() const;
  Player NewPlayer();
  httplib::Result PutScore(const std::string& token, const nlohmann::json& body,
                           const std::string& board = "GlobalRank");
  httplib::Result GetEntry(const std::string& token, const std::string& board = "GlobalRank");

  // The running server's resident memory in KiB (0 when it cannot be read).
  int64_t ServerRssKiB() const;
  pid_t ServerPid() const { return _server.Pid(); }
  int RedisPort() const { return _redisPort; }
  // The line of the server's start-up that says where it listens (empty before a start).
  std::string listeningLine;

  int port = 0;
  std::string dir;
  std::string serverStderr;  // set before StartServer: the server's stderr goes to this file

 private:
  void StartRedis();
  bool LaunchRedis();

  ChildProcess _redis;
  int _redisPort = 0;
  ChildProcess _server;
  std::vector<std::string> _lastArgs;
};

// Parses a JSON response body (an empty object when it is not JSON).
nlohmann::json Body(const httplib::Result& result);

}  // namespace aimwell::server::test
