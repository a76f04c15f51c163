// Whole sessions played headless by the simulated player with the online clients in
// place: a service that answers only ten seconds of frames later never holds the
// session up, and the road on a real aimwell-server: five modes played, the
// combined score on the server, "Rank: 1" on the statistics screen.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <csignal>
#include <thread>

#include "engine/services/DesktopOnlineServices.h"
#include "engine/services/HttpWorker.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/autoplay/AutoplayDriver.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/RatingDialog.h"
#include "support/OnlineFixture.h"
#include "support/Process.h"

namespace {

using aimwell::AutoplayDriver;
using aimwell::Gamedatamanager;
using aimwell::LeaderboardHandler;
using Mode = Gamedatamanager::TrainingMode;

constexpr float SESSION_SECONDS = 3.0f;
constexpr int FPS = 60;

/// Plays one session of `mode`; returns the driver when it is done.
template <typename Host>
AutoplayDriver PlaySession(Host& host, Mode mode, float skill = 0.9f) {
  aimwell::AutoplayConfig config;
  config.mode = mode;
  config.skill = skill;
  config.sessionSeconds = SESSION_SECONDS;
  AutoplayDriver driver(config);
  const int budget = static_cast<int>(SESSION_SECONDS * FPS) + 400;
  for (int i = 0; i < budget && !driver.finished(); ++i) {
    driver.Tick();
    if (driver.finished()) break;
    host.Step(1);
  }
  return driver;
}

class SlowServiceSessionTest : public testsupport::OnlineTest {};

TEST_F(SlowServiceSessionTest, AnAnswerTenSecondsLateNeverHoldsTheSessionUp) {
  fakes.cloud.delayFrames = 10 * FPS;  // every answer comes ten seconds of frames later
  SetHighScores({100, 200, 300, 150, 0});
  LoadInit();
  host.Step(2);
  ASSERT_FALSE(LeaderboardHandler::Instance->startupFinished());  // start-up still waiting

  AutoplayDriver driver = PlaySession(host, Mode::Strafing);
  ASSERT_EQ(driver.phase(), AutoplayDriver::Phase::Finished) << driver.error();
  // The session ended on time, in frames, and its results are up.
  EXPECT_NEAR(static_cast<double>(driver.result().frames), SESSION_SECONDS * FPS, 1.0);
  EXPECT_EQ(Gamedatamanager::Instance->CurrentState(), Gamedatamanager::GameState::GameOver);
  ASSERT_GT(driver.result().score, 0);
  // The upload waits for the sign-in still under way, goes once it is done, and its
  // answer comes ten seconds later again.
  EXPECT_TRUE(fakes.cloud.uploads.empty());
  for (int i = 0; i < 20 * FPS && !LeaderboardHandler::Instance->startupFinished(); ++i) host.Step();
  ASSERT_TRUE(LeaderboardHandler::Instance->startupFinished());
  host.Step(2);
  ASSERT_EQ(fakes.cloud.uploads.size(), 1u);
  EXPECT_EQ(fakes.cloud.uploads[0].second, 750.0 + driver.result().score);
  EXPECT_EQ(Synced(), 0);
  host.Step(10 * FPS + 2);
  EXPECT_EQ(Synced(), 1);
}

// The real server, started on a free loopback port with its database in a fresh
// folder, stopped when the test ends.
class RealServer {
 public:
  RealServer() {
    pid = testsupport::SpawnProgram({AIMWELL_SERVER_BINARY, "--db", dir / "server.db", "--port", "0"}, dir.path());
    for (int i = 0; i < 500 && pid > 0; ++i) {
      const std::string out = testsupport::ReadFile(dir / "stdout");
      if (auto at = out.find("listening on 127.0.0.1:"); at != std::string::npos) {
        port = std::atoi(out.c_str() + at + std::string("listening on 127.0.0.1:").size());
        if (port > 0) break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~RealServer() {
    if (pid <= 0) return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

  testsupport::TempDir dir;
  pid_t pid = -1;
  int port = 0;
};

class RealServerTest : public testsupport::SessionTest {
 protected:
  RealServerTest() { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }
  ~RealServerTest() override { engine::Log::SetMinimumLevel(engine::LogLevel::Warning); }

  template <typename F>
  bool StepUntil(F done, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      host.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
};

TEST_F(RealServerTest, FiveModesPlayedPutTheCombinedScoreOnTheServerAndTheStatisticsShowRankOne) {
  RealServer server;
  ASSERT_GT(server.port, 0) << testsupport::ReadFile(server.dir / "stderr");
  engine::InstallDesktopOnlineServices(engine, server.url(), dataDir.path());
  LoadInit();
  ASSERT_TRUE(StepUntil([] { return LeaderboardHandler::Instance->startupFinished(); }));
  ASSERT_TRUE(engine::PlayerPrefs::HasKey(engine::PLAYER_TOKEN_KEY));

  engine::LogCapture log;
  std::int64_t combined = 0;
  for (Mode mode : aimwell::ALL_TRAINING_MODES) {
    AutoplayDriver driver = PlaySession(host, mode);
    ASSERT_EQ(driver.phase(), AutoplayDriver::Phase::Finished) << driver.error();
    ASSERT_GT(driver.result().score, 0) << aimwell::TrainingModeName(mode);
    combined += driver.result().score;
    engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
    host.Step(2);
  }
  ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogLevel::Info, "Leaderboard: Success! Rank: 1"); }));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LeaderboardHandler::SYNC_KEY), 1);

  // The server holds the combined score for this player.
  engine::HttpWorker reader({server.url()});
  engine::HttpRequest request{"GET", "/v1/leaderboards/GlobalRank/me", "",
                              engine::PlayerPrefs::GetString(engine::PLAYER_TOKEN_KEY)};
  engine::Task<engine::HttpResponse> entry = reader.Send(std::move(request));
  ASSERT_TRUE(StepUntil([&] { return entry.IsCompleted(); }));
  engine::Result<engine::LeaderboardEntry> parsed = engine::ParseLeaderboardEntry(entry.result().body);
  ASSERT_TRUE(parsed.ok()) << entry.result().body;
  EXPECT_EQ(parsed->score, static_cast<double>(combined));
  EXPECT_EQ(parsed->rank, 0);

  // The statistics screen: "Rank: 1", the description hidden; closing it shows the
  // review panel.
  aimwell::MainMenuRefs menu = aimwell::FindMainMenuRefs();
  ASSERT_TRUE(menu.controller);
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  ASSERT_TRUE(StepUntil([&] { return menu.rankText->text == "Rank: 1"; })) << menu.rankText->text;
  EXPECT_FALSE(menu.rankDescText->gameObject()->activeSelf());
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  ASSERT_TRUE(StepUntil([&] { return menu.reviewPanel->activeSelf(); }));

  // Rating: the dialog opens, Send goes to the server, which stores it (204 only
  // after its write).
  auto* dialog = engine::FindObjectOfType<aimwell::RatingDialog>(true);
  ASSERT_NE(dialog, nullptr);
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return dialog->isOpen(); }));
  dialog->ChooseStars(5);
  dialog->Send();
  ASSERT_TRUE(StepUntil([&] { return log.Contains(engine::LogLevel::Info, "Review: rating sent."); }));
  // The game's own dialog knows the rating went through: it is recorded as rated, with
  // no "did it go through?" state left behind.
  EXPECT_TRUE(StepUntil([] { return engine::PlayerPrefs::GetInt(aimwell::ReviewRequester::REVIEW_RATED_KEY) == 1; }));
  EXPECT_EQ(engine::PlayerPrefs::GetInt(aimwell::ReviewRequester::REVIEW_FLOW_STARTED), 0);
}

}  // namespace
