// The main menu scene and its handlers, driven through its real buttons where a
// player would press them.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/MainMenuScene.h"
#include "game/scenes/MenuLinks.h"
#include "game/scenes/Scenes.h"
#include "game/services/PrivacyNotice.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/StatisticsUI.h"
#include "game/ui/WindowGraph.h"
#include "support/FakeServices.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;
using aimwell::MainMenuController;
using engine::InputSystem;
using engine::LogLevel;
using engine::Vec2;
using Mode = Gamedatamanager::TrainingMode;

using testsupport::Centre;

// Runs the main menu from start-up onwards and checks where each button and controller call leads:
// a scene, a panel, an analytics event, a link or the review prompt. LoadMenu lets the start-up
// scene go on to the menu and collects its references, and the tests then click button centres or
// call the controller. Recording and fake services stand in for analytics and the review prompt so
// that calls can be counted. Scene changes and key presses need a host step before their effect is
// checked, while panels are checked right after the click.
class MainMenuTest : public testsupport::SessionTest {
 protected:
  /// Start-up as the app does it: "Init" goes on to the menu by itself.
  void LoadMenu() {
    gm = LoadInit();
    ASSERT_NE(gm, nullptr);
    host.Step();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
    menu = aimwell::FindMainMenuRefs();
    ASSERT_TRUE(menu.controller);
  }

  // The reference is taken before ownership moves to the engine and stays usable while the engine
  // keeps the service. Tests install it before the click or call whose events they count.
  testsupport::RecordingAnalytics& InstallAnalytics() {
    auto owned = std::make_unique<testsupport::RecordingAnalytics>();
    testsupport::RecordingAnalytics& recorder = *owned;
    engine.InstallService<engine::AnalyticsService>(std::move(owned));
    return recorder;
  }

  // Marks the object to survive scene loads, so a fake made this way is not lost when a test
  // changes scene. T must be a component type, and the object itself belongs to the engine.
  template <typename T>
  T* Persistent(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    engine::DontDestroyOnLoad(object);
    return object->AddComponent<T>();
  }

  // Comes from the start-up scene and is still there in the menu and the game.
  Gamedatamanager* gm = nullptr;
  // Valid for the menu scene it was looked up in; LoadMenu fills it again after each reload.
  aimwell::MainMenuRefs menu;
};

TEST_F(MainMenuTest, StartUpOpensTheMenuWithItsPanelsHidden) {
  LoadMenu();
  EXPECT_FALSE(menu.statisticsPanel->activeSelf());
  EXPECT_FALSE(menu.reviewPanel->activeSelf());
  EXPECT_FALSE(menu.thankYouPanel->activeSelf());
  // The controller shows and hides panels through its own references, so these must be the same
  // objects that the scene lookup finds.
  EXPECT_EQ(menu.controller->reviewPanel.get(), menu.reviewPanel.get());
  EXPECT_EQ(menu.controller->thankYouPanel.get(), menu.thankYouPanel.get());
  EXPECT_EQ(gm->CurrentState(), Gamedatamanager::GameState::Menu);
}

TEST_F(MainMenuTest, AModeAskedForAtStartUpWinsOverTheMenu) {
  aimwell::RegisterScenes();
  // LoadMenu is not used here because its step would already move on to the menu. The scene is
  // loaded at once and the mode requested before the first step, so both wishes meet in that step
  // and the mode has to win.
  engine.LoadSceneNow(aimwell::INIT_SCENE);
  Gamedatamanager::Instance->LoadGameMode(static_cast<std::int32_t>(Mode::Tracking));  // --mode Tracking
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(Gamedatamanager::Instance->currentMode, Mode::Tracking);
}

TEST_F(MainMenuTest, EachModeButtonSendsItsEventAndLoadsTheGameForItsMode) {
  // One recorder serves all five rounds, as the service stays installed while scenes change.
  auto& analytics = InstallAnalytics();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    LoadMenu();
    // Cleared after the menu has loaded, so the single event expected below can only come from the
    // click or the load it starts.
    analytics.events.clear();
    Click(Centre(menu.modeButtons[static_cast<std::size_t>(i)]));
    host.Step();
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
    // Button order, mode number and the event table share one index, so reordering any one of them
    // breaks this test.
    EXPECT_EQ(gm->currentMode, static_cast<Mode>(i));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].name, aimwell::MENU_EVENT_MODES[static_cast<std::size_t>(i)]);
  }
}

TEST_F(MainMenuTest, SelectModePassesAnyNumberOnToTheSessionManager) {
  LoadMenu();
  // The five mode buttons send 0 to 4, so 7 matches none of them; it must arrive unchanged,
  // neither clamped nor rejected.
  menu.controller->SelectMode(7);
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(static_cast<std::int32_t>(gm->currentMode), 7);
}

TEST_F(MainMenuTest, SelectModeWithoutASessionManagerOnlyLogsTheError) {
  aimwell::RegisterScenes();
  // Going straight to the menu skips the start-up scene that provides the session manager, so
  // Instance is empty.
  engine.LoadSceneNow(aimwell::MENU_SCENE);  // opened without the start-up scene
  host.Step();
  ASSERT_FALSE(Gamedatamanager::Instance);
  menu = aimwell::FindMainMenuRefs();
  // Created after the scene is up, so that messages logged while loading do not count towards the
  // single error expected.
  engine::LogCapture log;
  menu.controller->SelectMode(3);
  host.Step();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "GameDataManager not found! Did you start from the Logo/Init scene?"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  EXPECT_TRUE(aimwell::FindMainMenuRefs().controller);
}

TEST_F(MainMenuTest, TogglingTheStatisticsTwiceRefreshesOnceAndTellsTheReviewPromptOnce) {
  LoadMenu();
  // Stored before the panel opens, because the graph is filled on showing, not when the menu
  // loads.
  gm->SaveSessionHistory();  // one stored Flicking session
  auto* review = Persistent<testsupport::FakeReviewRequester>("Review");
  // Set after LoadMenu, so the fake takes the place of the prompt that start-up provides.
  aimwell::ReviewRequester::Instance = review;
  engine::GameObject* panel = menu.statisticsPanel.get();
  ASSERT_TRUE(menu.graph->graphObjects.empty());
  // The first call shows the panel and refreshes it, and the prompt hears nothing yet. The second
  // hides it and tells the prompt once. A null panel is ignored and leaves the count at 1.
  menu.controller->ToggleStatisticsPanel(panel);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(menu.graph->graphObjects.size(), 2u);  // refreshed on showing: one dot, one label
  EXPECT_EQ(menu.rankText->text, "Rank: NA");      // not every mode played: no service is asked
  EXPECT_EQ(review->statisticsClosed, 0);
  menu.controller->ToggleStatisticsPanel(panel);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(review->statisticsClosed, 1);
  menu.controller->ToggleStatisticsPanel(nullptr);  // nothing
  EXPECT_EQ(review->statisticsClosed, 1);
}

TEST_F(MainMenuTest, RegisterFTUEEventLogsExactlyOneEventWithTheParameter) {
  auto& analytics = InstallAnalytics();
  LoadMenu();
  menu.controller->RegisterFTUEEvent("first_visit");
  // The recorder was in place before the menu loaded, so a count of one also shows that start-up
  // sends no event of its own.
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, "first_visit");
  EXPECT_EQ(analytics.events[0].parameter, "FTUE");
  EXPECT_EQ(analytics.events[0].value, 100.0f);
}

TEST_F(MainMenuTest, TheStatisticsAndEyeTrainingButtonsSendTheirEvents) {
  auto& analytics = InstallAnalytics();
  LoadMenu();
  Click(Centre(menu.statisticsButton));
  EXPECT_TRUE(menu.statisticsPanel->activeSelf());
  Click(Centre(menu.statisticsCloseButton));
  EXPECT_FALSE(menu.statisticsPanel->activeSelf());
  // Opening and closing together give one event: the close button sends none.
  ASSERT_EQ(analytics.events.size(), 1u);
  EXPECT_EQ(analytics.events[0].name, aimwell::MENU_EVENT_STATISTICS);

  // Registers an empty scene under the eye training name, so the click has something to load
  // without the real scene's content. It must come before the click.
  testsupport::SessionTest::RegisterEmptyScene(aimwell::EYE_TRAINING_SCENE);
  Click(Centre(menu.eyeTrainingButton));
  host.Step();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::EYE_TRAINING_SCENE);
  ASSERT_EQ(analytics.events.size(), 2u);
  EXPECT_EQ(analytics.events[1].name, aimwell::MENU_EVENT_EYE_TRAINING);
}

TEST_F(MainMenuTest, ASceneThatDoesNotExistIsLoggedAndTheMenuStays) {
  LoadMenu();
  // Guards the premise: if a scene of this name were ever registered, the test would no longer
  // cover a failed load.
  ASSERT_FALSE(engine::SceneManager::HasScene("NoSuchScene"));
  engine::LogCapture log;
  menu.controller->ChangeScene("NoSuchScene");
  host.Step(2);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
  // These references were taken before the failed load, so they still resolve only if the menu was
  // left standing.
  EXPECT_TRUE(menu.controller);  // the same menu, not a rebuilt or blank one
  EXPECT_TRUE(menu.modeButtons[0]->gameObject()->activeInHierarchy());
}

TEST_F(MainMenuTest, LinkButtonsHandTheirAddressToThePlatform) {
  LoadMenu();
  std::string opened;
  // The handler catches the address in place of a browser. It refers to the local string, so it is
  // taken out again right after the click.
  engine::Application::SetOpenUrlHandler([&opened](const std::string& url) { opened = url; });
  Click(Centre(menu.linkButtons[0]));
  engine::Application::SetOpenUrlHandler(nullptr);
  EXPECT_EQ(opened, aimwell::MENU_LINKS[0].url);
  EXPECT_EQ(menu.noticeText->text, std::string("Opening in your browser: ") + aimwell::MENU_LINKS[0].url);

  // A link that cannot be opened is not silent: the menu shows its address.
  engine::Application::SetOpenUrlHandler([](const std::string&) { engine::Application::ReportOpenUrlFailed(); });
  // Same button, but the handler now reports a failure, so the notice must change from the opening
  // message to one that lets the player copy the address by hand.
  Click(Centre(menu.linkButtons[0]));
  engine::Application::SetOpenUrlHandler(nullptr);
  EXPECT_TRUE(menu.noticeText->gameObject()->activeInHierarchy());
  EXPECT_EQ(menu.noticeText->text,
            std::string("No browser could be opened here - the address is ") + aimwell::MENU_LINKS[0].url);
}

// PRIVACY shows the notice the game ships, in-game; Escape closes it.
TEST_F(MainMenuTest, PrivacyShowsTheShippedNoticeInTheGame) {
  LoadMenu();
  std::string opened;
  engine::Application::SetOpenUrlHandler([&opened](const std::string& url) { opened = url; });
  // The second link differs from the first: it opens a notice inside the game, so the handler must
  // not be called and the string stays empty.
  Click(Centre(menu.linkButtons[1]));
  engine::Application::SetOpenUrlHandler(nullptr);
  EXPECT_EQ(opened, "") << "no address to leave for";
  ASSERT_TRUE(aimwell::PrivacyNoticeShown());
  engine::GameObject* notice = engine::GameObject::Find(aimwell::PRIVACY_NOTICE_NAME);
  // The notice may be split over several text objects; one that holds the phrase is enough.
  bool hasText = false;
  for (engine::Text* t : notice->GetComponentsInChildren<engine::Text>())
    hasText = hasText || t->text.find("anonymous player id") != std::string::npos;
  EXPECT_TRUE(hasText);
  // Cancel is held for one step and released for another, so the game sees one complete press.
  InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
  host.Step();
  InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
  host.Step();
  EXPECT_FALSE(aimwell::PrivacyNoticeShown());
}

TEST_F(MainMenuTest, QuitAsksTheEngineToQuit) {
  LoadMenu();
  ASSERT_FALSE(engine.quitRequested());
  Click(Centre(menu.quitButton));
  // Quitting is only a request that the engine records, which is why the test can still read it
  // after the click.
  EXPECT_TRUE(engine.quitRequested());
}

TEST_F(MainMenuTest, ReviewButtonsWithoutAReviewPromptOnlyWarn) {
  LoadMenu();
  aimwell::ReviewRequester::Instance = nullptr;  // the start-up scene's prompt is gone
  // The panel is shown first so that a handler that went on without a prompt would be noticed:
  // confirming normally hides it.
  menu.controller->ShowThankYouPanel();
  engine::LogCapture log;
  menu.controller->OnRateUsClicked();
  menu.controller->OnRateUsFromThankYouClicked();
  menu.controller->OnConfirmRatedClicked();
  // One warning for each of the three handlers called above.
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(menu.thankYouPanel->activeSelf());  // nothing else happened
}

TEST_F(MainMenuTest, ConfirmingTheRatingRecordsItThenHidesTheThankYouPanel) {
  LoadMenu();
  auto* review = Persistent<testsupport::FakeReviewRequester>("Review");
  aimwell::ReviewRequester::Instance = review;
  menu.controller->ShowThankYouPanel();
  bool shownWhenTold = false;
  // Reads the panel's state at the moment the prompt is told, which the state after the click
  // could not reveal. It starts as false, so a callback that never ran fails the check too.
  review->onConfirm = [&] { shownWhenTold = menu.thankYouPanel->activeSelf(); };
  Click(Centre(menu.confirmRatedButton));
  EXPECT_TRUE(review->rated);
  EXPECT_TRUE(shownWhenTold) << "the prompt is told first, then the panel is hidden";
  EXPECT_FALSE(menu.thankYouPanel->activeSelf());

  // Each button is clicked where it stands on screen, so the panel that holds it has to be opened
  // first.
  menu.controller->ShowReviewPanel();
  Click(Centre(menu.rateButton));
  EXPECT_EQ(review->rateUs, 1);
  menu.controller->ShowThankYouPanel();
  Click(Centre(menu.rateAgainButton));
  EXPECT_EQ(review->rateAgain, 1);
  Click(Centre(menu.thankYouLaterButton));
  EXPECT_FALSE(menu.thankYouPanel->activeSelf());
}

TEST_F(MainMenuTest, EscapeClosesThePanelOnTop) {
  LoadMenu();
  // Opened in this order so that the review panel lies over the statistics; each Escape should
  // then close one layer, from the top down.
  menu.controller->ToggleStatisticsPanel(menu.statisticsPanel.get());
  menu.controller->ShowReviewPanel();
  // The release belongs to the press: without it the button would stay down, and the next call
  // would not count as a new press.
  auto press = [&] {
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
    host.Step();
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
    host.Step();
  };
  press();
  EXPECT_FALSE(menu.reviewPanel->activeSelf());
  EXPECT_TRUE(menu.statisticsPanel->activeSelf());
  // An open list closes first, and only the list.
  menu.modeDropdown->Show();
  // Makes sure that the list really is open; otherwise the next press would close the statistics
  // panel and the test would fail for the wrong reason.
  ASSERT_TRUE(menu.modeDropdown->isExpanded());
  press();
  EXPECT_FALSE(menu.modeDropdown->isExpanded());
  EXPECT_TRUE(menu.statisticsPanel->activeSelf());
  press();
  EXPECT_FALSE(menu.statisticsPanel->activeSelf());
  press();  // nothing open: nothing happens
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::MENU_SCENE);
}

}  // namespace

TEST_F(MainMenuTest, TheRateButtonOpensThePanelThePromptWouldChooseAndItsButtonsCloseIt) {
  // The thank-you panel belongs to one state only: flow started but rating not yet confirmed.
  // Before the flow, and after a confirmed rating, the button opens the review panel.
  struct Case {
    const char* state;
    bool flowStarted;
    bool rated;
    bool thankYou;  // which panel the button opens
  };
  const Case cases[] = {
      {"not asked", false, false, false},
      {"flow started", true, false, true},
      {"rated", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    LoadMenu();
    aimwell::ReviewRequester* prompt = aimwell::ReviewRequester::Instance.get();
    ASSERT_NE(prompt, nullptr);
    prompt->mainMenuController = nullptr;  // the statistics were never closed in this run
    // Writing the cached values directly puts the prompt in the wanted state without going through
    // a real review flow.
    prompt->cachedFlowStarted = c.flowStarted;
    prompt->cachedRated = c.rated;
    Click(Centre(menu.rateUsButton));
    EXPECT_EQ(menu.thankYouPanel->activeSelf(), c.thankYou);
    EXPECT_EQ(menu.reviewPanel->activeSelf(), !c.thankYou);

    // The panel's rate button closes it and starts the store's flow.
    Click(Centre(c.thankYou ? menu.rateAgainButton : menu.rateButton));
    host.Step(3);
    EXPECT_FALSE(menu.reviewPanel->activeSelf());
    EXPECT_FALSE(menu.thankYouPanel->activeSelf());
    // Each path leaves its own mark: rating from the thank-you panel records the player as rated,
    // and rating from the review panel records that the flow has started.
    EXPECT_TRUE(c.thankYou ? prompt->cachedRated : prompt->cachedFlowStarted);
    // The prompt outlives scene loads, so it is destroyed here, with a step to let that take
    // effect. The next round then begins with a new prompt instead of one that carries this case's
    // values.
    engine::Destroy(prompt->gameObject());
    host.Step();
  }
}
