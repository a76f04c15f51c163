// The review prompt in the main menu against fake leaderboard and store services:
// which panel a close of the statistics screen shows, the stored facts across runs,
// the rate, rate-again and confirm buttons, and the flush when the app quits.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/ui/MainMenuController.h"
#include "support/OnlineFixture.h"

namespace {

using aimwell::ReviewRequester;
using engine::LogLevel;
using engine::PlayerPrefs;

class ReviewRequesterTest : public testsupport::OnlineTest {
 protected:
  void SetUp() override {
    SetHighScores({100, 200, 300, 150, 50});
    StartOnline();
    menu = aimwell::FindMainMenuRefs();
    ASSERT_TRUE(menu.controller);
    ASSERT_TRUE(ReviewRequester::Instance);
  }

  ReviewRequester* prompt() { return ReviewRequester::Instance.get(); }

  /// Opens and closes the statistics screen, then lets the rank lookup answer.
  void OpenAndCloseStatistics() {
    menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
    host.Step();
    menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
    host.Step(4);
  }

  /// A new run of the app: the prompt is made again from the stored facts.
  void NextRun() {
    engine::GameObject* old = prompt()->gameObject();
    ReviewRequester::Instance = nullptr;
    engine::Destroy(old);
    host.Step();
    engine::GameObject::Create("ReviewRequester")->AddComponent<ReviewRequester>();
    host.Step();
  }

  bool ReviewShown() const { return menu.reviewPanel->activeSelf(); }
  bool ThankYouShown() const { return menu.thankYouPanel->activeSelf(); }
  void HidePanels() {
    menu.controller->HideReviewPanel();
    menu.controller->HideThankYouPanel();
  }

  aimwell::MainMenuRefs menu;
};

TEST_F(ReviewRequesterTest, TheFirstQualifyingCloseShowsTheReviewPanelAndStoresTheRank) {
  engine::LogCapture log;
  OpenAndCloseStatistics();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ReviewRequester: lastStoredRank='' currentRank='Rank: 1'"));
  EXPECT_TRUE(ReviewShown());
  EXPECT_FALSE(ThankYouShown());
  EXPECT_EQ(PlayerPrefs::GetString(ReviewRequester::REVIEW_LAST_RANK), "Rank: 1");
  EXPECT_TRUE(prompt()->sessionShown);
  EXPECT_TRUE(prompt()->prefsDirty);
}

TEST_F(ReviewRequesterTest, TheSameRankNextTimeShowsAndStoresNothing) {
  OpenAndCloseStatistics();
  HidePanels();
  NextRun();
  engine::LogCapture log;
  OpenAndCloseStatistics();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "ReviewRequester: lastStoredRank='Rank: 1' currentRank='Rank: 1'"));
  EXPECT_FALSE(ReviewShown());
  EXPECT_FALSE(prompt()->prefsDirty);
  EXPECT_FALSE(prompt()->sessionShown);
}

TEST_F(ReviewRequesterTest, AWorseRankOrUnrankedShowsThePromptLikeABetterOne) {
  OpenAndCloseStatistics();
  HidePanels();
  for (const char* error : {"", "cannot be reached"}) {
    NextRun();
    fakes.cloud.rank = 7;
    fakes.cloud.lookupError = error;
    OpenAndCloseStatistics();
    EXPECT_TRUE(ReviewShown()) << error;
    HidePanels();
  }
  EXPECT_EQ(PlayerPrefs::GetString(ReviewRequester::REVIEW_LAST_RANK), "Rank: Unranked");
}

TEST_F(ReviewRequesterTest, AfterTheRateButtonTheNextRunShowsTheThankYouPanel) {
  OpenAndCloseStatistics();
  menu.rateButton->onClick.Raise();
  EXPECT_FALSE(ReviewShown());  // hidden before the flow starts
  host.Step(6);
  EXPECT_EQ(fakes.review.requests, 1);
  EXPECT_EQ(fakes.review.launches, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(ReviewRequester::REVIEW_FLOW_STARTED), 1);
  // Nothing more in this run, even with a new rank.
  fakes.cloud.rank = 3;
  OpenAndCloseStatistics();
  EXPECT_FALSE(ReviewShown());
  EXPECT_FALSE(ThankYouShown());

  NextRun();
  OpenAndCloseStatistics();
  EXPECT_TRUE(ThankYouShown());
  EXPECT_FALSE(ReviewShown());
}

TEST_F(ReviewRequesterTest, RatingAgainOrConfirmingMeansNeverAgain) {
  for (bool confirm : {false, true}) {
    PlayerPrefs::DeleteKey(ReviewRequester::REVIEW_RATED_KEY);
    PlayerPrefs::SetInt(ReviewRequester::REVIEW_FLOW_STARTED, 1);
    PlayerPrefs::DeleteKey(ReviewRequester::REVIEW_LAST_RANK);
    NextRun();
    OpenAndCloseStatistics();
    ASSERT_TRUE(ThankYouShown());
    if (confirm) {
      menu.confirmRatedButton->onClick.Raise();
    } else {
      menu.rateAgainButton->onClick.Raise();
      host.Step(6);
    }
    EXPECT_FALSE(ThankYouShown());
    EXPECT_EQ(PlayerPrefs::GetInt(ReviewRequester::REVIEW_RATED_KEY), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(ReviewRequester::REVIEW_FLOW_STARTED), 0);
    for (int run = 0; run < 2; ++run) {
      NextRun();
      fakes.cloud.rank = 10 + run;
      OpenAndCloseStatistics();
      EXPECT_FALSE(ReviewShown() || ThankYouShown()) << confirm;
    }
    fakes.cloud.rank = 0;
  }
}

// "Review_Rated" counts only when it holds exactly 1.
TEST_F(ReviewRequesterTest, RatedIsReadOnlyFromAStoredOne) {
  for (const int stored : {2, -1}) {
    SCOPED_TRACE(stored);
    PlayerPrefs::SetInt(ReviewRequester::REVIEW_RATED_KEY, stored);
    PlayerPrefs::DeleteKey(ReviewRequester::REVIEW_LAST_RANK);
    NextRun();
    EXPECT_FALSE(prompt()->cachedRated);
    OpenAndCloseStatistics();
    EXPECT_TRUE(ReviewShown());
    HidePanels();
  }
}

// The stored facts are read when the prompt is made; later changes of the keys by
// anything else do not change what it does in this run.
TEST_F(ReviewRequesterTest, TheRatedStateIsReadOnceAtCreation) {
  PlayerPrefs::SetInt(ReviewRequester::REVIEW_RATED_KEY, 1);  // after the prompt was made
  OpenAndCloseStatistics();
  EXPECT_TRUE(ReviewShown());
}

// The rate button counts as this run's prompt even when no panel was shown before it.
TEST_F(ReviewRequesterTest, TheRateFlowMarksTheRunAsShown) {
  NextRun();
  ASSERT_FALSE(prompt()->sessionShown);
  prompt()->OnRateUsClicked();
  host.Step(6);
  EXPECT_TRUE(prompt()->sessionShown);
  EXPECT_EQ(PlayerPrefs::GetInt(ReviewRequester::REVIEW_FLOW_STARTED), 1);
  OpenAndCloseStatistics();
  EXPECT_FALSE(ReviewShown() || ThankYouShown());
}

// The flow was started: a close must show the thank-you panel; without it in the menu
// nothing else is shown and nothing recorded.
TEST_F(ReviewRequesterTest, AMissingThankYouPanelShowsNoOtherPanel) {
  PlayerPrefs::SetInt(ReviewRequester::REVIEW_FLOW_STARTED, 1);
  NextRun();
  menu.controller->thankYouPanel.Reset();
  engine::LogCapture log;
  OpenAndCloseStatistics();
  EXPECT_FALSE(ReviewShown());
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(prompt()->sessionShown);
  EXPECT_FALSE(PlayerPrefs::HasKey(ReviewRequester::REVIEW_LAST_RANK));
}

TEST_F(ReviewRequesterTest, FourModesShowAndWriteNothing) {
  SetHighScores({100, 200, 300, 150, 0});
  engine::LogCapture log;
  OpenAndCloseStatistics();
  EXPECT_FALSE(ReviewShown());
  EXPECT_FALSE(PlayerPrefs::HasKey(ReviewRequester::REVIEW_LAST_RANK));
  EXPECT_FALSE(prompt()->prefsDirty);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "ReviewRequester:"));
}

// A flow that could not even be asked for showed the player nothing: nothing is
// recorded, and the menu says the rating needs the online service.
TEST_F(ReviewRequesterTest, AStoreThatFailsRecordsNothingAndSaysWhy) {
  fakes.review.requestError = engine::ReviewErrorCode::ServiceUnavailable;
  OpenAndCloseStatistics();
  menu.rateButton->onClick.Raise();
  host.Step(6);
  EXPECT_EQ(fakes.review.launches, 0);
  EXPECT_FALSE(PlayerPrefs::HasKey(ReviewRequester::REVIEW_FLOW_STARTED));
  EXPECT_EQ(menu.noticeText->text, ReviewRequester::RATING_OFFLINE_NOTICE);
}

TEST_F(ReviewRequesterTest, WithoutAMainMenuNothingIsRecordedAndALaterCloseTriesAgain) {
  testsupport::SessionTest::RegisterEmptyScene("Elsewhere");
  engine::SceneManager::LoadScene("Elsewhere");
  host.Step();
  engine::LogCapture log;
  prompt()->OnStatisticsClosed();
  host.Step(4);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_FALSE(prompt()->sessionShown);
  EXPECT_FALSE(PlayerPrefs::HasKey(ReviewRequester::REVIEW_LAST_RANK));
  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step();
  menu = aimwell::FindMainMenuRefs();
  OpenAndCloseStatistics();
  EXPECT_TRUE(ReviewShown());
}

TEST_F(ReviewRequesterTest, QuittingFlushesOnceAfterAChangeAndSilentlyOtherwise) {
  {
    engine::LogCapture log;
    prompt()->OnApplicationQuit();
    EXPECT_TRUE(log.lines().empty());
  }
  OpenAndCloseStatistics();
  engine::LogCapture log;
  engine.Quit();
  engine.Quit();
  int saved = 0;
  for (const auto& line : log.lines()) saved += line.message == "ReviewRequester: Keepstore saved on application quit.";
  EXPECT_EQ(saved, 1);
  EXPECT_FALSE(prompt()->prefsDirty);
  // Saved means in the file: another connection reads the rank that was stored.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(PlayerPrefs::path().c_str(), &other), SQLITE_OK);
  sqlite3_stmt* select = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(other, "SELECT value FROM prefs WHERE key = 'Review_LastRank'", -1, &select, nullptr),
            SQLITE_OK);
  ASSERT_EQ(sqlite3_step(select), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(select, 0)), "Rank: 1");
  sqlite3_finalize(select);
  sqlite3_close(other);
}

}  // namespace
