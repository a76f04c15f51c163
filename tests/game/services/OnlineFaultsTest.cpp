// The leaderboard client on the real desktop services against a scripted server on
// loopback: a server that is down at start-up or goes down mid-session, refusals
// (401, 429, 500), answers that are not JSON, cut short or without a whole-number
// rank, and an answer that never comes within the read timeout. Each time: the
// client's log texts and fallbacks, the flag kept, a later session end retrying.

#include <gtest/gtest.h>

#include <thread>

#include "engine/services/CloudGameServices.h"
#include "engine/services/DesktopOnlineServices.h"
#include "engine/services/OnlineServer.h"
#include "support/OnlineFixture.h"
#include "support/ScriptedServer.h"

namespace {

using aimwell::LeaderboardHandler;
using engine::LogLevel;
using testsupport::ScriptedServer;

constexpr const char* PUT_ENTRY = "PUT /v1/leaderboards/GlobalRank/me";
constexpr const char* GET_ENTRY = "GET /v1/leaderboards/GlobalRank/me";

class OnlineFaultsTest : public testsupport::SessionTest {
 protected:
  OnlineFaultsTest() { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }
  ~OnlineFaultsTest() override { engine::Log::SetMinimumLevel(engine::LogLevel::Warning); }

  void StartWith(const std::string& url) {
    engine::HttpWorkerOptions timeouts;
    timeouts.connectTimeout = std::chrono::milliseconds(300);
    timeouts.readTimeout = std::chrono::milliseconds(300);
    engine::InstallDesktopOnlineServices(engine, url, dataDir.path(), timeouts);
    LoadInit();
    ASSERT_TRUE(LeaderboardHandler::Instance);
    StepUntil([] { return LeaderboardHandler::Instance->startupFinished(); });
  }

  /// Steps frames (letting the worker run between them) until `done`.
  template <typename F>
  int StepUntil(F done, int maxFrames = 3000) {
    int frames = 0;
    while (!done() && frames < maxFrames) {
      host.Step();
      ++frames;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(done()) << "still waiting after " << frames << " frames";
    return frames;
  }

  /// Ends a session with every mode completed and waits for the upload's outcome.
  void SessionEnds(bool newHighScore, engine::LogCapture& log) {
    LeaderboardHandler::Instance->ProcessScoreSubmission(newHighScore);
    StepUntil([&] {
      return log.Contains(LogLevel::Info, "Leaderboard: Success!") ||
             log.Contains(LogLevel::Error, "Leaderboard Upload Failed: ");
    });
  }

  std::string RankText() {
    engine::Task<std::string> task = LeaderboardHandler::Instance->GetPlayerRankText();
    StepUntil([&] { return task.IsCompleted(); });
    return task.IsCompleted() ? task.result() : "";
  }

  static void AllModesPlayed() {
    const std::int32_t scores[] = {100, 200, 300, 150, 50};
    for (std::size_t i = 0; i < 5; ++i)
      engine::PlayerPrefs::SetInt(aimwell::HighScoreKey(aimwell::ALL_TRAINING_MODES[i]), scores[i]);
  }
  static int Synced() { return engine::PlayerPrefs::GetInt(LeaderboardHandler::SYNC_KEY, 0); }
};

TEST_F(OnlineFaultsTest, ServerAnswersThatAreRefusalsOrUnreadable) {
  struct Case {
    const char* name;
    ScriptedServer::Answer answer;
    const char* message;  // part of the error after "Leaderboard Upload Failed: "
  } cases[] = {
      {"refused token", {401, R"({"error":"invalid token"})"}, "HTTP 401: invalid token"},
      {"rate-limited", {429, R"({"error":"too many requests"})"}, "HTTP 429: too many requests"},
      {"server error", {500, ""}, "HTTP 500"},
      {"not JSON", {200, "<html>oops</html>"}, "not JSON"},
      {"cut short", {200, R"({"rank": 1, "sco)"}, "not JSON"},
      {"fractional rank", {200, R"({"rank": 1.5, "score": 800})"}, "no whole-number rank"},
      {"rank as text", {200, R"({"rank": "1", "score": 800})"}, "no whole-number rank"},
      {"negative rank", {200, R"({"rank": -1, "score": 800})"}, "no whole-number rank"},
      {"rank beyond 32 bits", {200, R"({"rank": 4294967296, "score": 800})"}, "no whole-number rank"},
  };
  ScriptedServer server;
  StartWith(server.url());
  AllModesPlayed();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::SetInt(LeaderboardHandler::SYNC_KEY, 0);
    server.Script(PUT_ENTRY, c.answer);
    server.Script(GET_ENTRY, c.answer);
    engine::LogCapture log;
    SessionEnds(false, log);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("Leaderboard Upload Failed: ")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.message));
    EXPECT_EQ(Synced(), 0);
    EXPECT_EQ(RankText(), "Rank: Unranked");
    // The server mends; a refused token was forgotten, so this launch stays signed out.
    server.Unscript(PUT_ENTRY);
    server.Unscript(GET_ENTRY);
    if (c.answer.status == 401) {
      EXPECT_FALSE(engine::PlayerPrefs::HasKey(engine::PLAYER_TOKEN_KEY));
      engine::Engine::Current().FindService<engine::OnlineServer>()->credentials()->Store("p1", "0123456789abcdef");
    }
    engine::LogCapture retry;
    SessionEnds(false, retry);
    EXPECT_TRUE(retry.Contains(LogLevel::Info, "Leaderboard: Success! Rank: 1"));
    EXPECT_EQ(Synced(), 1);
  }
}

TEST_F(OnlineFaultsTest, ServerDownAtStartUp) {
  int port = 0;
  {
    ScriptedServer gone;
    port = gone.port();
  }
  engine::LogCapture log;
  StartWith("http://127.0.0.1:" + std::to_string(port));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Unhandled error in an asynchronous operation: "));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot connect to the server"));
  AllModesPlayed();
  SessionEnds(true, log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: not signed in"));
  EXPECT_EQ(Synced(), 0);
  EXPECT_EQ(RankText(), "Rank: Unranked");
}

// A server that comes up after the game started is used: the start-up is tried again
// (after 1 s, then 2 s, ...) while the game runs, and the failure is logged once.
TEST_F(OnlineFaultsTest, AServerThatComesUpLaterIsUsed) {
  int port = 0;
  {
    ScriptedServer probe;
    port = probe.port();
  }
  engine::LogCapture log;
  StartWith("http://127.0.0.1:" + std::to_string(port));
  ScriptedServer server(port);
  StepUntil([&] { return server.Count("POST /v1/players") == 1; });
  StepUntil([this] { return engine.FindService<engine::CloudGameServices>()->IsSignedIn(); });
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Leaderboard: online after "));
  AllModesPlayed();
  SessionEnds(true, log);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Leaderboard: Success! Rank: 1"));
  EXPECT_EQ(Synced(), 1);
}

// A session that ends while the sign-in is still waiting for its answer: the upload
// waits for it instead of failing "not signed in".
TEST_F(OnlineFaultsTest, AnUploadWaitsForTheSignInUnderWay) {
  ScriptedServer server;
  server.Script("POST /v1/players", {200, R"({"playerId":"p1","token":"0123456789abcdef"})", true});
  engine::HttpWorkerOptions timeouts;
  timeouts.readTimeout = std::chrono::milliseconds(5000);
  engine::InstallDesktopOnlineServices(engine, server.url(), dataDir.path(), timeouts);
  LoadInit();
  StepUntil([&] { return server.Count("POST /v1/players") == 1; });
  AllModesPlayed();
  engine::LogCapture log;
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  host.Step(20);
  EXPECT_EQ(server.Count(PUT_ENTRY), 0);  // still waiting for the sign-in
  EXPECT_EQ(LeaderboardHandler::Instance->uploadsInFlight(), 1);
  server.Release();
  StepUntil([&] {
    return log.Contains(LogLevel::Info, "Leaderboard: Success!") ||
           log.Contains(LogLevel::Error, "Leaderboard Upload Failed: ");
  });
  EXPECT_FALSE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: "));
  EXPECT_EQ(server.Count(PUT_ENTRY), 1);
  EXPECT_EQ(Synced(), 1);
}

// Offline by choice: the start-up logs no error (the app says "offline" once); the
// upload after a session still fails as any upload without a server does.
TEST_F(OnlineFaultsTest, NoServerConfiguredIsNoStartUpError) {
  engine::LogCapture log;
  StartWith("");
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  AllModesPlayed();
  SessionEnds(true, log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: "));
  EXPECT_EQ(RankText(), "Rank: Unranked");
}

TEST_F(OnlineFaultsTest, ServerGoingDownMidSessionAndComingBack) {
  ScriptedServer server;
  StartWith(server.url());
  ASSERT_EQ(server.Count("POST /v1/players"), 1);
  server.Stop();
  AllModesPlayed();
  engine::LogCapture log;
  SessionEnds(true, log);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: the online server cannot be reached"));
  EXPECT_EQ(Synced(), 0);
  EXPECT_EQ(RankText(), "Rank: Unranked");

  server.Restart();
  engine::LogCapture back;
  SessionEnds(false, back);  // no new high score, but the last upload failed
  EXPECT_TRUE(back.Contains(LogLevel::Info, "Leaderboard: Success! Rank: 1"));
  EXPECT_EQ(Synced(), 1);
  EXPECT_EQ(server.LastBody(PUT_ENTRY), R"({"score":800})");
}

TEST_F(OnlineFaultsTest, AnAnswerThatNeverComesTimesOutWhileFramesRun) {
  ScriptedServer server;
  StartWith(server.url());
  AllModesPlayed();
  server.Script(PUT_ENTRY, {200, R"({"rank":0})", true});
  engine::LogCapture log;
  const long long before = engine::Time::frameCount();
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  EXPECT_EQ(engine::Time::frameCount(), before);  // back at once
  const int frames = StepUntil([&] { return log.Contains(LogLevel::Error, "Leaderboard Upload Failed: "); });
  EXPECT_GT(frames, 5);  // the frame loop went on while the answer was awaited
  EXPECT_TRUE(log.Contains(LogLevel::Error, "could not be read"));
  EXPECT_EQ(Synced(), 0);
  server.Release();
}

}  // namespace
