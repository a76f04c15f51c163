// The leaderboard client against fake cloud services: start-up, the upload decision
// and its flag, the combined score, the rank texts and the one-time analytics event.

#include <gtest/gtest.h>

#include "engine/services/OnlineServer.h"

#include <climits>
#include <vector>

#include "engine/core/Time.h"
#include "game/scenes/Scenes.h"
#include "support/OnlineFixture.h"

namespace {

using aimwell::LeaderboardHandler;
using engine::LogLevel;

class LeaderboardHandlerTest : public testsupport::OnlineTest {};

TEST_F(LeaderboardHandlerTest, StartUpInitialisesThenSignsInOnlyWhenNeeded) {
  StartOnline();
  EXPECT_EQ(fakes.cloud.initializeCalls, 1);
  EXPECT_EQ(fakes.cloud.signInCalls, 1);
  EXPECT_TRUE(LeaderboardHandler::Instance->startupFinished());
  // A second "Init" brings a second client, which goes at once; no second start-up.
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  host.Step(4);
  EXPECT_EQ(fakes.cloud.initializeCalls, 1);
  EXPECT_EQ(engine::FindObjectsOfType<LeaderboardHandler>().size(), 1u);
}

// Playing offline is a choice: the start-up says nothing at error level; each upload
// after a session that could not be made is the error line any failed upload gives.
TEST_F(LeaderboardHandlerTest, OfflineByChoiceStartsQuietlyAndEachUploadFails) {
  fakes.cloud.initializeError = engine::NO_SERVER_MESSAGE;
  fakes.cloud.uploadError = engine::NO_SERVER_MESSAGE;
  engine::LogCapture log;
  StartOnline();
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  SetHighScores({100, 200, 300, 150, 50});
  for (int session = 0; session < 2; ++session) {
    LeaderboardHandler::Instance->ProcessScoreSubmission(true);
    host.Step(3);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: "));
}

TEST_F(LeaderboardHandlerTest, ASignedInPlayerIsNotSignedInAgain) {
  fakes.cloud.signedIn = true;
  StartOnline();
  EXPECT_EQ(fakes.cloud.signInCalls, 0);
}

TEST_F(LeaderboardHandlerTest, AFailedStartUpIsLoggedOnceAndLaterCallsFail) {
  fakes.cloud.initializeError = "the online server cannot be reached";
  fakes.cloud.uploadError = "not signed in to the online server";
  engine::LogCapture log;
  StartOnline();
  EXPECT_EQ(fakes.cloud.signInCalls, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "the online server cannot be reached"));
  SetHighScores({100, 200, 300, 150, 50});
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  host.Step(3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: not signed in to the online server"));
  EXPECT_EQ(Synced(), 0);
}

// While the start-up fails it is tried again in real time: after 1 s, 2 s, 4 s, ...,
// at most a minute apart; once it succeeds it stops.
TEST_F(LeaderboardHandlerTest, AFailedStartUpIsRetriedWithAGrowingPause) {
  fakes.cloud.initializeError = "the online server cannot be reached";
  StartOnline();
  std::vector<float> at{engine::Time::realtimeSinceStartup()};
  while (fakes.cloud.initializeCalls < 9 && engine::Time::realtimeSinceStartup() < 200.0f) {
    host.Step();
    if (fakes.cloud.initializeCalls > static_cast<int>(at.size())) at.push_back(engine::Time::realtimeSinceStartup());
  }
  ASSERT_EQ(at.size(), 9u);
  const float expected[] = {1, 2, 4, 8, 16, 32, 60, 60};
  for (std::size_t i = 1; i < at.size(); ++i)
    EXPECT_NEAR(at[i] - at[i - 1], expected[i - 1], 0.1f) << "pause before attempt " << i + 1;
  EXPECT_EQ(fakes.cloud.signInCalls, 0);

  fakes.cloud.initializeError.clear();  // the server is back
  host.Step(static_cast<int>(61.0f / host.frameTime()));
  EXPECT_EQ(fakes.cloud.initializeCalls, 10);
  EXPECT_EQ(fakes.cloud.signInCalls, 1);
  host.Step(static_cast<int>(130.0f / host.frameTime()));
  EXPECT_EQ(fakes.cloud.initializeCalls, 10);  // signed in: no more attempts
}

// "Init" loaded again makes a second leaderboard client and review prompt: each
// removes its own object at once, and the first ones stay.
TEST_F(LeaderboardHandlerTest, LaterInstancesRemoveTheirObjects) {
  StartOnline();
  LeaderboardHandler* leaderboard = LeaderboardHandler::Instance.get();
  aimwell::ReviewRequester* review = aimwell::ReviewRequester::Instance.get();
  ASSERT_NE(review, nullptr);
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  host.Step(2);
  EXPECT_EQ(LeaderboardHandler::Instance.get(), leaderboard);
  EXPECT_EQ(aimwell::ReviewRequester::Instance.get(), review);
  EXPECT_EQ(engine::FindObjectsOfType<LeaderboardHandler>(true).size(), 1u);
  EXPECT_EQ(engine::FindObjectsOfType<aimwell::ReviewRequester>(true).size(), 1u);
  EXPECT_EQ(fakes.cloud.initializeCalls, 1) << "the second client started nothing";
}

TEST_F(LeaderboardHandlerTest, FourModesOnlyClearTheFlagAndDoNothingElse) {
  StartOnline();
  engine::PlayerPrefs::SetInt(LeaderboardHandler::SYNC_KEY, 1);
  SetHighScores({100, 200, 0, 150, 50});
  engine::LogCapture log;
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  host.Step(3);
  EXPECT_EQ(Synced(), 0);
  EXPECT_TRUE(fakes.cloud.uploads.empty());
  EXPECT_TRUE(fakes.analytics.events.empty());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_FALSE(LeaderboardHandler::Instance->HasCompletedAllModes());
  EXPECT_EQ(RankText(), "Rank: NA");
  EXPECT_TRUE(fakes.cloud.lookups.empty());  // no service asked
}

TEST_F(LeaderboardHandlerTest, TheFifthModeSendsTheEventAndUploadsTheCombinedScore) {
  StartOnline();
  SetHighScores({100, 200, 300, 150, 50});
  engine::LogCapture log;
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  // Back at the caller at the first wait: the upload is asked for, not answered.
  ASSERT_EQ(fakes.cloud.uploads.size(), 1u);
  EXPECT_EQ(fakes.cloud.uploads[0].first, "GlobalRank");
  EXPECT_EQ(fakes.cloud.uploads[0].second, 800.0);
  EXPECT_EQ(Synced(), 0);
  ASSERT_EQ(fakes.analytics.events.size(), 1u);
  EXPECT_EQ(fakes.analytics.events[0].name, "completed_all_modes");
  EXPECT_EQ(fakes.analytics.events[0].parameter, "FTUE");
  EXPECT_EQ(fakes.analytics.events[0].value, 100.0f);
  EXPECT_EQ(AnalyticsSent(), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Analytics: Completed all modes event registered."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Leaderboard: Attempting to submit score..."));
  host.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Leaderboard: Success! Rank: 1"));
  EXPECT_EQ(Synced(), 1);
}

TEST_F(LeaderboardHandlerTest, RanksAreShownOneBased) {
  StartOnline();
  SetHighScores({1, 1, 1, 1, 1});
  struct Case {
    std::int32_t rank;
    const char* text;
  } cases[] = {{0, "Rank: 1"}, {41, "Rank: 42"}, {INT_MAX, "Rank: 2147483648"}};
  for (const Case& c : cases) {
    fakes.cloud.rank = c.rank;
    EXPECT_EQ(RankText(), c.text);
    engine::LogCapture log;
    LeaderboardHandler::Instance->ProcessScoreSubmission(true);
    host.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, std::string("Leaderboard: Success! ") + c.text)) << c.rank;
  }
}

TEST_F(LeaderboardHandlerTest, SyncedWithoutANewHighScoreUploadsNothing) {
  StartOnline();
  SetHighScores({100, 200, 300, 150, 50});
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  host.Step(2);
  ASSERT_EQ(Synced(), 1);
  engine::LogCapture log;
  LeaderboardHandler::Instance->ProcessScoreSubmission(false);
  host.Step(2);
  EXPECT_EQ(fakes.cloud.uploads.size(), 1u);
  EXPECT_TRUE(
      log.Contains(LogLevel::Info, "Leaderboard: No update needed. Score is already synced and no new high score."));
  // A new high score uploads again.
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  EXPECT_EQ(fakes.cloud.uploads.size(), 2u);
}

TEST_F(LeaderboardHandlerTest, AFailedUploadKeepsTheFlagAndIsRetriedAtTheNextSessionEnd) {
  StartOnline();
  SetHighScores({100, 200, 300, 150, 50});
  fakes.cloud.uploadError = "HTTP 500";
  engine::LogCapture log;
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  host.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Leaderboard Upload Failed: HTTP 500"));
  EXPECT_EQ(Synced(), 0);
  fakes.cloud.uploadError.clear();
  LeaderboardHandler::Instance->ProcessScoreSubmission(false);  // no new high score, still uploads
  host.Step(2);
  EXPECT_EQ(fakes.cloud.uploads.size(), 2u);
  EXPECT_EQ(Synced(), 1);
}

TEST_F(LeaderboardHandlerTest, TheCombinedScoreWrapsInThirtyTwoBits) {
  StartOnline();
  SetHighScores({INT_MAX, 1, 1, 1, 1});
  LeaderboardHandler::Instance->ProcessScoreSubmission(true);
  ASSERT_EQ(fakes.cloud.uploads.size(), 1u);
  EXPECT_EQ(fakes.cloud.uploads[0].second, static_cast<double>(INT_MIN + 3));
}

// The once-only flag is set only once the event is recorded: not when handing it over
// failed, nor when it was handed over but could not be written (a full disk).
TEST_F(LeaderboardHandlerTest, TheAnalyticsEventIsSentOnceUnlessSendingFailed) {
  for (const bool handedOver : {false, true}) {
    SCOPED_TRACE(handedOver ? "NotWritten" : "NotHandedOver");
    if (!LeaderboardHandler::Instance) StartOnline();
    engine::PlayerPrefs::DeleteKey(LeaderboardHandler::ANALYTICS_KEY);
    fakes.analytics.events.clear();
    SetHighScores({100, 200, 300, 150, 50});
    std::string& failure = handedOver ? fakes.analytics.writeFailWith : fakes.analytics.failWith;
    failure = "too many events waiting";
    engine::LogCapture log;
    LeaderboardHandler::Instance->ProcessScoreSubmission(true);
    host.Step(2);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Analytics registration failed: too many events waiting"));
    EXPECT_EQ(AnalyticsSent(), 0);
    failure.clear();
    for (int i = 0; i < 3; ++i) {
      LeaderboardHandler::Instance->ProcessScoreSubmission(false);
      host.Step(2);
    }
    EXPECT_EQ(fakes.analytics.events.size(), handedOver ? 2u : 1u);  // the lost one, then the written one
    EXPECT_EQ(AnalyticsSent(), 1);
  }
}

TEST_F(LeaderboardHandlerTest, AFailedLookupReadsUnranked) {
  StartOnline();
  SetHighScores({100, 200, 300, 150, 50});
  fakes.cloud.lookupError = "no entry for this player";
  EXPECT_EQ(RankText(), "Rank: Unranked");
  EXPECT_EQ(fakes.cloud.lookups, std::vector<std::string>{"GlobalRank"});
}

}  // namespace
