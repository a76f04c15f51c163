// The statistics panel of the main menu: its set-up, the graph and high score of the
// chosen mode and tab, the rank from the leaderboard client, and the review prompt's
// notice on hiding.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/Scenes.h"
#include "game/session/HistoryJson.h"
#include "game/session/RecordKeys.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/StatisticsUI.h"
#include "game/ui/UIManager.h"
#include "game/ui/WindowGraph.h"
#include "support/FakeServices.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using engine::LogLevel;
using engine::PlayerPrefs;
using Mode = Gamedatamanager::TrainingMode;

class StatisticsUITest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadInit(), nullptr);
    host.Step();
    menu = aimwell::FindMainMenuRefs();
    ASSERT_TRUE(menu.statistics);
    stats = menu.statistics.get();
  }

  static void Store(Mode mode, const std::vector<std::pair<std::int32_t, float>>& sessions, std::int32_t highScore) {
    Gamedatamanager::ModeHistory history;
    for (auto [score, accuracy] : sessions) history.sessions.push_back({score, accuracy, "01/02 03:04"});
    PlayerPrefs::SetString(aimwell::HistoryKey(mode), aimwell::WriteModeHistory(history));
    if (highScore > 0) PlayerPrefs::SetInt(aimwell::HighScoreKey(mode), highScore);
  }

  void Toggle() { menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get()); }

  /// The label texts of the current drawing, in order.
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& object : menu.graph->graphObjects)
      if (object && object->name() == "label") out.push_back(object->GetComponent<engine::Text>()->text);
    return out;
  }

  static engine::Color TabColor(const engine::Ref<engine::Button>& tab) {
    return tab->gameObject()->GetComponent<engine::Image>()->color;
  }

  aimwell::MainMenuRefs menu;
  aimwell::StatisticsUI* stats = nullptr;
};

TEST_F(StatisticsUITest, TheFirstShowingUsesTheScenesChoiceThenTheSetUpSelectsFlicking) {
  Store(Mode::Headshot, {{700, 70.0f}}, 700);
  menu.modeDropdown->SetValueWithoutNotify(3);
  Toggle();
  // Shown, before the set-up: the scene's selection.
  EXPECT_EQ(Labels(), std::vector<std::string>{"700"});
  EXPECT_EQ(menu.highScoreText->text, "High Score: 700");
  host.Step();
  // The set-up: the five modes in value order, Flicking selected, the score tab chosen.
  const std::vector<std::string> modes{"Flicking", "Tracking", "Switching", "Headshot", "Strafing"};
  EXPECT_EQ(menu.modeDropdown->options, modes);
  EXPECT_EQ(menu.modeDropdown->value(), 0);
  EXPECT_TRUE(stats->ShowScoreGraph());
  const engine::Color selected = stats->selectedTabColor, normal = stats->normalTabColor;
  EXPECT_EQ(TabColor(menu.scoreTab), selected);
  EXPECT_EQ(TabColor(menu.accuracyTab), normal);
  // Flicking was never played: an empty graph and a high score of 0.
  EXPECT_TRUE(menu.graph->graphObjects.empty());
  EXPECT_EQ(menu.highScoreText->text, "High Score: 0");
}

TEST_F(StatisticsUITest, ChoosingAModeDrawsItsHistoryAndTheAccuracyTabIsKeptAcrossModes) {
  Store(Mode::Headshot, {{100, 50.0f}, {300, 100.0f}}, 300);
  Store(Mode::Tracking, {{2000, 33.333336f}}, 0);
  Toggle();
  host.Step();
  menu.modeDropdown->SetValue(3);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "300"}));
  EXPECT_EQ(menu.graph->graphObjects.size(), 5u);  // two dots, two labels, one line
  EXPECT_EQ(menu.highScoreText->text, "High Score: 300");

  menu.accuracyTab->onClick.Raise();
  EXPECT_FALSE(stats->ShowScoreGraph());
  EXPECT_EQ(TabColor(menu.accuracyTab), stats->selectedTabColor);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"50.0%", "100.0%"}));
  menu.modeDropdown->SetValue(1);
  EXPECT_EQ(Labels(), std::vector<std::string>{"33.3%"});
  EXPECT_EQ(menu.highScoreText->text, "High Score: 0");  // Tracking has no positive high score

  // Hidden and shown again: the same mode and tab.
  Toggle();
  Toggle();
  EXPECT_EQ(menu.modeDropdown->value(), 1);
  EXPECT_EQ(Labels(), std::vector<std::string>{"33.3%"});
  menu.scoreTab->onClick.Raise();
  EXPECT_EQ(Labels(), std::vector<std::string>{"2000"});
}

// A stored history far longer than ten sessions: the graph shows the last ten of a
// long one; one over the read bound is neither parsed nor shown, and stays stored.
TEST_F(StatisticsUITest, ALongStoredHistoryShowsOnlyItsLastTen) {
  struct Case {
    const char* name;
    int sessions;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"UnderTheBound", 5000, {"4991", "4992", "4993", "4994", "4995", "4996", "4997", "4998", "4999", "5000"}},
      {"OverTheBound", 100000, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = R"({"sessions":[)";
    for (int i = 1; i <= c.sessions; ++i)
      text += (i > 1 ? "," : "") + (R"({"score":)" + std::to_string(i) + R"(,"accuracy":50,"date":"01/02 03:04"})");
    text += "]}";
    PlayerPrefs::SetString("History_Strafing", text);
    engine::LogCapture log;
    if (!menu.statisticsPanel->activeSelf()) Toggle();
    host.Step();
    menu.modeDropdown->SetValue(4);
    EXPECT_EQ(Labels(), c.labels);
    EXPECT_LE(menu.graph->graphObjects.size(), 29u);  // ten dots, ten labels, nine lines at most
    EXPECT_EQ(log.Contains(LogLevel::Warning, "History_Strafing could not be read"), c.labels.empty());
    EXPECT_EQ(PlayerPrefs::GetString("History_Strafing"), text);  // reading changes nothing
    menu.modeDropdown->SetValue(0);
  }
}

// The graph is drawn without the high-score label; without the graph nothing is
// refreshed, not the high score either, and nothing fails.
TEST_F(StatisticsUITest, TheGraphNeedsNoHighScoreLabelAndNoGraphRefreshesNothing) {
  Store(Mode::Flicking, {{100, 50.0f}, {300, 100.0f}}, 300);
  Toggle();
  host.Step();
  stats->highScoreText.Reset();
  menu.modeDropdown->SetValue(1);
  menu.modeDropdown->SetValue(0);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"100", "300"}));  // drawn without the label

  stats->highScoreText = menu.highScoreText;
  stats->windowGraph.Reset();
  menu.highScoreText->text.clear();
  menu.modeDropdown->SetValue(1);
  menu.modeDropdown->SetValue(0);
  EXPECT_EQ(menu.highScoreText->text, "");  // no graph: nothing refreshed
  menu.accuracyTab->onClick.Raise();
  EXPECT_FALSE(stats->ShowScoreGraph());
}

// A screen made without scene values has the tab colours the screens are known by.
TEST_F(StatisticsUITest, TheTabColoursDefault) {
  auto* holder = engine::GameObject::Create("Defaults");
  const auto* statistics = holder->AddComponent<aimwell::StatisticsUI>();
  EXPECT_EQ(statistics->selectedTabColor, engine::Color(0.0f, 1.0f, 1.0f, 1.0f));  // cyan
  EXPECT_EQ(statistics->normalTabColor, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));    // grey
  const auto* results = holder->AddComponent<aimwell::UIManager>();
  EXPECT_EQ(results->selectedTabColor, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));  // green
  EXPECT_EQ(results->normalTabColor, engine::Color(1.0f, 1.0f, 1.0f, 1.0f));    // white
  engine::Destroy(holder);
  host.Step();
}

TEST_F(StatisticsUITest, WithoutALeaderboardClientLoadingStaysAndOneErrorIsLogged) {
  aimwell::LeaderboardHandler::Instance = nullptr;  // the start-up scene's client is gone
  menu.rankDescText->gameObject()->SetActive(true);
  engine::LogCapture log;
  Toggle();
  host.Step(5);
  EXPECT_EQ(menu.rankText->text, "Loading...");
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(menu.rankDescText->gameObject()->activeSelf());
  // The rest of the panel works.
  Store(Mode::Strafing, {{40, 10.0f}}, 40);
  menu.modeDropdown->SetValue(4);
  EXPECT_EQ(menu.highScoreText->text, "High Score: 40");
}

TEST_F(StatisticsUITest, TheRankArrivesLaterAndTheLastAnswerDecides) {
  auto* object = engine::GameObject::Create("Leaderboard");
  auto* board = object->AddComponent<testsupport::FakeLeaderboard>();
  aimwell::LeaderboardHandler::Instance = board;
  aimwell::ReviewRequester::Instance = nullptr;  // only the panel's own requests here
  board->completed = true;

  Toggle();
  ASSERT_EQ(board->requests.size(), 1u);
  EXPECT_EQ(menu.rankText->text, "Loading...");
  Toggle();  // hidden and shown again quickly: a second request
  Toggle();
  ASSERT_EQ(board->requests.size(), 2u);
  board->requests[1].SetResult("Rank: 12");
  host.Step();
  EXPECT_EQ(menu.rankText->text, "Rank: 12");
  EXPECT_FALSE(menu.rankDescText->gameObject()->activeSelf());  // every mode has a high score
  board->completed = false;
  board->requests[0].SetResult("Rank: 15");  // the earlier request finishes last
  host.Step();
  EXPECT_EQ(menu.rankText->text, "Rank: 15");
  EXPECT_TRUE(menu.rankDescText->gameObject()->activeSelf());
}

TEST_F(StatisticsUITest, ARankThatArrivesAfterTheMenuIsGoneChangesNothing) {
  auto* object = engine::GameObject::Create("Leaderboard");
  engine::DontDestroyOnLoad(object);
  auto* board = object->AddComponent<testsupport::FakeLeaderboard>();
  aimwell::LeaderboardHandler::Instance = board;
  Toggle();
  testsupport::SessionTest::RegisterEmptyScene("Elsewhere");
  engine::SceneManager::LoadScene("Elsewhere");
  host.Step();
  ASSERT_FALSE(menu.rankText);
  board->requests[0].SetResult("Rank: 3");
  host.Step();  // nothing to write into, and nothing breaks
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Elsewhere");
}

TEST_F(StatisticsUITest, HidingTellsTheReviewPromptOncePerHidingAlsoWhenTheMenuGoes) {
  auto* object = engine::GameObject::Create("Review");
  engine::DontDestroyOnLoad(object);
  auto* review = object->AddComponent<testsupport::FakeReviewRequester>();
  aimwell::ReviewRequester::Instance = review;
  Toggle();
  Toggle();
  EXPECT_EQ(review->statisticsClosed, 1);
  Toggle();
  testsupport::SessionTest::RegisterEmptyScene("Elsewhere");
  engine::SceneManager::LoadScene("Elsewhere");  // leaving the menu with the panel shown
  host.Step();
  EXPECT_EQ(review->statisticsClosed, 2);
}

// Without a place on the board the rank text is the usual one, and the line beneath
// says why: which modes are still to play, or that the game is offline or not ranked.
TEST_F(StatisticsUITest, ANoRankTextIsExplainedBeneathIt) {
  auto* board = engine::GameObject::Create("Leaderboard")->AddComponent<testsupport::FakeLeaderboard>();
  aimwell::LeaderboardHandler::Instance = board;
  aimwell::ReviewRequester::Instance = nullptr;
  Store(Mode::Flicking, {{500, 50.0f}}, 500);
  Store(Mode::Switching, {{400, 50.0f}}, 400);
  struct Case {
    const char* rank;
    const char* reason;  // "" when the line is hidden
  };
  for (const Case c : {Case{"Rank: NA", "Still to play: Tracking, Headshot, Strafing"},
                       Case{"Rank: Unranked", aimwell::StatisticsUI::UNRANKED_REASON}, Case{"Rank: 3", ""}}) {
    SCOPED_TRACE(c.rank);
    Toggle();
    EXPECT_FALSE(menu.rankReasonText->gameObject()->activeSelf()) << "while loading";
    board->requests.back().SetResult(c.rank);
    host.Step();
    EXPECT_EQ(menu.rankText->text, c.rank);
    EXPECT_EQ(menu.rankReasonText->gameObject()->activeSelf(), *c.reason != '\0');
    if (*c.reason) {
      EXPECT_EQ(menu.rankReasonText->text, c.reason);
    }
    Toggle();
  }
}

// The graph reads as a graph: the scale's two ends are marked; an empty mode says
// what to do instead of showing a blank plot.
TEST_F(StatisticsUITest, TheAxisMarksFollowTheScaleAndAnEmptyModeSaysWhatToPlay) {
  Store(Mode::Headshot, {{100, 40.0f}, {300, 80.0f}, {-50, 10.0f}}, 300);
  Toggle();
  host.Step();
  EXPECT_TRUE(menu.emptyGraphText->gameObject()->activeSelf());
  EXPECT_EQ(menu.emptyGraphText->text, "No sessions yet - play a Flicking session");
  EXPECT_FALSE(menu.axisTopText->gameObject()->activeSelf());

  menu.modeDropdown->SetValue(static_cast<int>(Mode::Headshot));
  EXPECT_FALSE(menu.emptyGraphText->gameObject()->activeSelf());
  ASSERT_TRUE(menu.axisTopText->gameObject()->activeSelf());
  EXPECT_EQ(menu.axisTopText->text, "360");     // 1.2 x the best
  EXPECT_EQ(menu.axisBottomText->text, "-60");  // 1.2 x the worst, below 0
  menu.accuracyTab->onClick.Raise();
  EXPECT_EQ(menu.axisTopText->text, "100%");
  EXPECT_EQ(menu.axisBottomText->text, "0%");
}

}  // namespace
