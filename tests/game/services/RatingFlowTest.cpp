// The desktop review flow end to end against a scripted server: the rate button of
// the review panel opens the in-game rating dialog; Send posts the stars and the
// typed comment to /v1/reviews (none when the field is empty; a comment past the
// server's 1,000 characters is reported and not sent), Not now posts nothing; without
// a server no dialog opens. The dialog tells its outcome, so a sent rating is
// recorded as rated and confirmed on the menu, a cancelled one leaves no state, and
// without a server the menu says the rating needs the online service.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <thread>

#include "engine/input/InputSystem.h"
#include "engine/services/DesktopOnlineServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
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
  /// Gives the comment field the keyboard and types `text` into it, as a player would.
  void TypeComment(const std::string& text) {
    dialog->commentField->Focus();
    // A frame delivers a few dozen bytes of typing; longer text arrives over frames.
    constexpr std::size_t CHUNK = 32;  // even: no two-byte character is split
    for (std::size_t at = 0; at < text.size(); at += CHUNK) {
      engine::InputSystem::Get().TypeText(std::string_view(text).substr(at, CHUNK));
      host.Step();
    }
  }
  void OpenAndChooseFourStars() {
    menu.rateButton->onClick.Raise();
    ASSERT_TRUE(StepUntil([&] { return dialog->isOpen(); }));
    dialog->starButtons[3]->onClick.Raise();
  }
  static bool FlowStarted() { return engine::PlayerPrefs::GetInt(ReviewRequester::REVIEW_FLOW_STARTED) == 1; }
  static bool Rated() { return engine::PlayerPrefs::GetInt(ReviewRequester::REVIEW_RATED_KEY) == 1; }
  std::string Notice() const {
    return menu.noticeText->gameObject()->activeInHierarchy() ? menu.noticeText->text : std::string();
  }

  aimwell::MainMenuRefs menu;
  RatingDialog* dialog = nullptr;
};

TEST_F(RatingFlowTest, SendPostsTheStarsAndTheTypedComment) {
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
  TypeComment("Great \"flicks\" \xC3\xA9t\xC3\xA9");
  dialog->sendButton->onClick.Raise();
  EXPECT_FALSE(dialog->panel->activeSelf());
  ASSERT_TRUE(StepUntil([&] { return Rated(); }));
  EXPECT_FALSE(FlowStarted());
  EXPECT_EQ(Notice(), ReviewRequester::RATING_SENT_NOTICE);
  EXPECT_EQ(server.Count("POST /v1/reviews"), 1);
  EXPECT_EQ(server.LastBody("POST /v1/reviews"),
            "{\"stars\":4,\"comment\":\"Great \\\"flicks\\\" \xC3\xA9t\xC3\xA9\"}");
}

TEST_F(RatingFlowTest, AnEmptyFieldSendsNoComment) {
  ScriptedServer server;
  Start(server.url());
  OpenAndChooseFourStars();
  TypeComment("x");
  engine::InputSystem::Get().TypeBackspace();
  host.Step();
  EXPECT_EQ(dialog->commentField->text(), "");
  dialog->sendButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return Rated(); }));
  EXPECT_EQ(server.LastBody("POST /v1/reviews"), R"({"stars":4})");
}

// The limit counts characters, not bytes: "\xC3\xA9" is one character in two bytes.
TEST_F(RatingFlowTest, ACommentPastTheServersLimitIsReportedAndNotSent) {
  ScriptedServer server;
  Start(server.url());
  OpenAndChooseFourStars();
  std::string longest;
  for (std::size_t i = 0; i < RatingDialog::COMMENT_LIMIT; ++i) longest += "\xC3\xA9";
  TypeComment(longest + "!");
  EXPECT_TRUE(dialog->commentTooLong());
  EXPECT_FALSE(dialog->sendButton->interactable);
  EXPECT_EQ(dialog->hintText->text, "A comment can have at most 1,000 characters.");
  dialog->Send();
  EXPECT_TRUE(dialog->isOpen());

  engine::InputSystem::Get().TypeBackspace();  // back to exactly 1,000 characters
  host.Step();
  EXPECT_FALSE(dialog->commentTooLong());
  EXPECT_TRUE(dialog->sendButton->interactable);
  EXPECT_EQ(dialog->hintText->text, "4 stars");
  dialog->sendButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return Rated(); }));
  EXPECT_EQ(server.LastBody("POST /v1/reviews"), R"({"stars":4,"comment":")" + longest + R"("})");
}

// Not now (Escape too) sends nothing and leaves no "did it go through?" state.
TEST_F(RatingFlowTest, NotNowPostsNothingAndLeavesNoThankYouState) {
  ScriptedServer server;
  Start(server.url());
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return dialog->isOpen(); }));
  dialog->notNowButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return !dialog->isOpen(); }));
  host.Step(10);
  EXPECT_FALSE(FlowStarted());
  EXPECT_FALSE(Rated());
  EXPECT_EQ(Notice(), "");
  EXPECT_EQ(server.Count("POST /v1/reviews"), 0);
}

TEST_F(RatingFlowTest, WithoutAServerNoDialogOpensAndTheMenuSaysWhy) {
  Start("");
  menu.rateButton->onClick.Raise();
  ASSERT_TRUE(StepUntil([&] { return !Notice().empty(); }));
  EXPECT_EQ(Notice(), ReviewRequester::RATING_OFFLINE_NOTICE);
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_FALSE(FlowStarted());
  EXPECT_FALSE(Rated());
}

}  // namespace
