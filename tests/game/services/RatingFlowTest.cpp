// The desktop review flow end to end against a scripted server: the rate button of
// the review panel opens the in-game rating dialog; Send posts the stars and the
// comment to /v1/reviews, Not now posts nothing; without a server no dialog opens.
// Either way the prompt records that the flow was started.

#include <gtest/gtest.h>

#include <thread>

#include "engine/services/DesktopOnlineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/ReviewRequester.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/RatingDialog.h"
#include "support/OnlineFixture.h"
#include "support/ScriptedServer.h"

namespace {

using aimwell::RatingDialog;
using aimwell::ReviewRequester;
using testsupport::ScriptedServer;

class RatingFlowTest : public testsupport::SessionTest {
 protected:
  void Start(const std::string& url) {
    engine::InstallDesktopOnlineServices(engine, url, dataDir.path());
    LoadInit();
    StepUntil([] { return aimwell::LeaderboardHandler::Instance->startupFinished(); });
    menu = aimwell::FindMainMenuRefs();
    dialog = engine::FindObjectOfType<RatingDialog>(true);
    ASSERT_TRUE(menu.controller && dialog);
    menu.controller->ShowReviewPanel();
    ReviewRequester::Instance->mainMenuController = menu.controller;
  }
  template <typename F>
  bool StepUntil(F done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      host.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static bool FlowStarted() { return engine::PlayerPrefs::GetInt(ReviewRequester::REVIEW_FLOW_STARTED) == 1; }

  aimwell::MainMenuRefs menu;
  RatingDialog* dialog = nullptr;
};

TEST_F(RatingFlowTest, SendPostsTheStarsAndTheComment) {
  ScriptedServer server;
  Start(server.url());
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return dialog->isOpen(); }));
  EXPECT_FALSE(menu.reviewPanel->activeSelf());
  EXPECT_TRUE(dialog->panel->activeSelf());
  // Send does nothing until a star is chosen.
  EXPECT_FALSE(dialog->sendButton->interactable);
  dialog->Send();
  EXPECT_TRUE(dialog->isOpen());
  dialog->starButtons[3]->onClick.Raise();
  EXPECT_EQ(dialog->stars(), 4);
  dialog->commentDropdown->SetValue(1);
  dialog->sendButton->onClick.Raise();
  EXPECT_FALSE(dialog->panel->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return FlowStarted(); }));
  EXPECT_EQ(server.Count("POST /v1/reviews"), 1);
  EXPECT_EQ(server.LastBody("POST /v1/reviews"), R"({"stars":4,"comment":"My aim got better"})");
}

TEST_F(RatingFlowTest, NotNowPostsNothingButTheFlowCountsAsStarted) {
  ScriptedServer server;
  Start(server.url());
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return dialog->isOpen(); }));
  dialog->notNowButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return FlowStarted(); }));
  EXPECT_EQ(server.Count("POST /v1/reviews"), 0);
}

TEST_F(RatingFlowTest, WithoutAServerNoDialogOpens) {
  Start("");
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return FlowStarted(); }));
  EXPECT_FALSE(dialog->isOpen());
}

}  // namespace
