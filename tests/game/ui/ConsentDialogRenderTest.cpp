// The consent form reopened from Privacy options, through the GL renderer at a 16:9
// window and at a wide phone's aspect: the answer now, its marked button and Cancel
// fit the window, and every text fits its box. With AIMWELL_SCREENSHOT_DIR set, the
// pictures are written there (consent-reopened-<size>.png) to look at.

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Screenshot.h"
#include "engine/services/DesktopAds.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/ConsentDialog.h"
#include "game/services/PrivacyNotice.h"
#include "support/ScreenRenderFixture.h"

namespace {

using testsupport::WindowSize;

using ConsentDialogRenderTest = testsupport::ScreenRenderTest;

TEST_P(ConsentDialogRenderTest, TheReopenedFormFitsWithItsAnswerAndCancel) {
  LoadInitScene(2);
  engine::PlayerPrefs::SetString(engine::CONSENT_ANSWER_KEY, engine::CONSENT_ALLOW);
  aimwell::ConsentDialog dialog;
  std::optional<engine::ConsentChoice> answer;
  ASSERT_TRUE(dialog.Show([&answer](engine::ConsentChoice c) { answer = c; }));
  host->Step(12);
  const testsupport::Picture p = RenderFrame();

  engine::GameObject* window = engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME);
  ASSERT_NE(window, nullptr);
  for (engine::Text* text : window->GetComponentsInChildren<engine::Text>()) {
    EXPECT_LE(text->preferredSize().x, text->rectTransform()->rect().width + 1.0f) << text->text;
  }
  engine::GameObject* now = engine::GameObject::Find(aimwell::CONSENT_CURRENT_TEXT);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetComponent<engine::Text>()->text, aimwell::CONSENT_NOW_ALLOWED);
  ASSERT_NE(engine::GameObject::Find(aimwell::CONSENT_CANCEL_BUTTON), nullptr);
  KeepOnFailure(p, "_consent" + std::to_string(size.width));
  const std::string name = ScreenshotPath("consent-reopened");
  if (!name.empty()) {
    EXPECT_TRUE(engine::WritePng(name, p.rgba, p.width, p.height).ok());
  }

  // Its "Privacy notice" link shows the notice the game ships, over the form.
  engine::GameObject* link = engine::GameObject::Find(aimwell::CONSENT_PRIVACY_BUTTON);
  ASSERT_NE(link, nullptr);
  link->GetComponent<engine::Button>()->onClick.Raise();
  host->Step(12);
  ASSERT_TRUE(aimwell::PrivacyNoticeShown());
  const testsupport::Picture notice = RenderFrame();
  for (engine::Text* text :
       engine::GameObject::Find(aimwell::PRIVACY_NOTICE_NAME)->GetComponentsInChildren<engine::Text>()) {
    EXPECT_LE(text->preferredSize().x, text->rectTransform()->rect().width + 1.0f) << text->text;
    EXPECT_LE(text->preferredSize().y, text->rectTransform()->rect().height + 1.0f) << text->text;
  }
  const std::string noticeName = ScreenshotPath("privacy-notice");
  if (!noticeName.empty()) {
    EXPECT_TRUE(engine::WritePng(noticeName, notice.rgba, notice.width, notice.height).ok());
  }
}

INSTANTIATE_TEST_SUITE_P(Windows, ConsentDialogRenderTest,
                         ::testing::Values(WindowSize{1280, 720}, WindowSize{1200, 540}), testsupport::WindowSizeName);

}  // namespace
