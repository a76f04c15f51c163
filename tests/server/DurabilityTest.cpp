// What the store keeps through a kill -9, a graceful stop and many clients at once.
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <map>
#include <random>
#include <thread>

#include "ServiceFixture.h"

namespace aimwell::server::test {

namespace {

using nlohmann::json;

class DurabilityTest : public ServiceTest {};

TEST_P(DurabilityTest, AKill9RightAfterAnAcknowledgedWriteLosesNothing) {
  std::vector<Player> players;
  for (int i = 0; i < 20; ++i) {
    players.push_back(NewPlayer());
    auto result = PutScore(players.back().token, {{"score", 1000 + i}});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->status, 200);
  }
  // The last write is acknowledged, then the server dies without any chance to clean up.
  ASSERT_EQ(PutScore(players[0].token, {{"score", 5000}})->status, 200);
  KillServer();
  StartServer();
  EXPECT_EQ(Body(GetEntry(players[0].token)), (json{{"rank", 0}, {"score", 5000}, {"players", 20}}));
  for (int i = 1; i < 20; ++i) {
    EXPECT_EQ(Body(GetEntry(players[i].token))["score"], 1000 + i);
  }
  // The tokens still sign in after the restart (their hashes were stored).
  EXPECT_EQ(Client()
                .Post("/v1/events", {{"Authorization", "Bearer " + players[3].token}}, R"({"name": "after"})",
                      "application/json")
                ->status,
            204);
}

TEST_P(DurabilityTest, SigtermFinishesTheRequestInFlightAndExitsZero) {
  Player a = NewPlayer();
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  std::string body = R"({"score": 4242})";
  std::string head = "PUT /v1/leaderboards/GlobalRank/me HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer " +
                     a.token + "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
                     "\r\nConnection: close\r\n\r\n";
  // Half a request is on the wire when the stop signal comes; the rest follows after it.
  std::string first = head + body.substr(0, 5);
  ASSERT_EQ(send(fd, first.data(), first.size(), MSG_NOSIGNAL), static_cast<ssize_t>(first.size()));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::thread stopper([&] {
    int status = TerminateServer();
    EXPECT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  std::string rest = body.substr(5);
  ASSERT_EQ(send(fd, rest.data(), rest.size(), MSG_NOSIGNAL), static_cast<ssize_t>(rest.size()));
  std::string answer;
  char chunk[1024];
  for (ssize_t n; (n = recv(fd, chunk, sizeof chunk, 0)) > 0;) answer.append(chunk, static_cast<std::size_t>(n));
  close(fd);
  stopper.join();
  EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer;
  EXPECT_NE(answer.find(R"("score":4242)"), std::string::npos) << answer;
  // The stopped server accepts nothing more, and what it acknowledged is kept.
  EXPECT_FALSE(Client().Get("/healthz"));
  StartServer();
  EXPECT_EQ(Body(GetEntry(a.token))["score"], 4242);
}

TEST_P(DurabilityTest, SigtermRightAfterStartUpStopsTheServerToo) {
  // No request has reached the server yet: the stop must not be lost.
  int status = TerminateServer();
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_P(DurabilityTest, ManyClientsUploadingAtOnceKeepEveryAcknowledgedBest) {
  constexpr int CLIENTS = 24;
  constexpr int UPLOADS = 40;
  std::vector<Player> players;
  for (int i = 0; i < CLIENTS; ++i) players.push_back(NewPlayer());
  std::vector<int64_t> bestAcknowledged(CLIENTS, -1);
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int c = 0; c < CLIENTS; ++c) {
    threads.emplace_back([&, c] {
      // Two clients share each player half of the time, so one player's uploads race too.
      std::mt19937 random(static_cast<unsigned>(c));
      std::uniform_int_distribution<int64_t> score(0, 5000);
      auto client = Client();
      const Player& player = players[c % 2 == 0 ? c : c - 1];
      for (int i = 0; i < UPLOADS; ++i) {
        int64_t s = score(random);
        auto result = client.Put("/v1/leaderboards/GlobalRank/me", {{"Authorization", "Bearer " + player.token}},
                                 json{{"score", s}}.dump(), "application/json");
        if (!result || result->status != 200) {
          ADD_FAILURE() << (result ? result->body : httplib::to_string(result.error()));
          ++failures;
          continue;
        }
        json entry = json::parse(result->body);
        // The answer is the entry after this upload: never below what was sent.
        if (entry["score"].get<int64_t>() < s || entry["rank"].get<int64_t>() >= entry["players"].get<int64_t>()) {
          ++failures;
        }
        bestAcknowledged[c] = std::max(bestAcknowledged[c], s);
      }
    });
  }
  for (auto& t : threads) t.join();
  ASSERT_EQ(failures.load(), 0);

  std::map<std::string, int64_t> expected;  // player id -> best acknowledged score
  for (int c = 0; c < CLIENTS; ++c) {
    const Player& player = players[c % 2 == 0 ? c : c - 1];
    expected[player.playerId] = std::max(expected[player.playerId], bestAcknowledged[c]);
  }
  json page = Body(Client().Get("/v1/leaderboards/GlobalRank?limit=100"));
  ASSERT_EQ(page["players"], expected.size());
  ASSERT_EQ(page["entries"].size(), expected.size());
  for (const json& row : page["entries"]) {
    int64_t score = row["score"];
    EXPECT_EQ(score, expected[row["playerId"]]);
    int64_t higher = 0;
    for (const auto& [id, best] : expected) higher += best > score;
    EXPECT_EQ(row["rank"], higher);
  }
}

class RedisOutageTest : public ServiceTest {};

TEST_P(RedisOutageTest, WhileRedisIsGoneCallsAnswer503AndTheServerRecoversByItself) {
  Player a = NewPlayer();
  ASSERT_EQ(PutScore(a.token, {{"score", 77}})->status, 200);
  StopRedis();
  for (int i = 0; i < 3; ++i) {
    auto result = GetEntry(a.token);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 503);
    EXPECT_EQ(Body(result)["error"], "storage unavailable");
  }
  EXPECT_EQ(Client().Get("/healthz")->status, 200);
  // The same Redis (its append-only file) comes back: no restart of the server is needed.
  RestartRedis();
  EXPECT_EQ(Body(GetEntry(a.token)), (json{{"rank", 0}, {"score", 77}, {"players", 1}}));
  EXPECT_EQ(PutScore(a.token, {{"score", 78}})->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Backends, RedisOutageTest, ::testing::Values(Backend::Redis), BackendName);

INSTANTIATE_TEST_SUITE_P(Backends, DurabilityTest, ::testing::Values(Backend::Sqlite, Backend::Redis), BackendName);

}  // namespace

}  // namespace aimwell::server::test
