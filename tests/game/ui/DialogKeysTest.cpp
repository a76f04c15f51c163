// The consent, ad and rating dialogs from the keyboard and as they appear: Enter
// presses a dialog's default button and Escape takes its dismiss action where it has
// one, and nothing under an open dialog reacts to Escape; each dialog's window slides
// into place in real time and takes presses from its first frame.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/services/DesktopAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/ConsentDialog.h"
#include "game/services/InterstitialOverlay.h"
#include "game/ui/MainMenuController.h"
#include "game/ui/PanelSlideIn.h"
#include "game/ui/RatingDialog.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::RatingDialog;
using engine::InputSystem;

class DialogKeysTest : public testsupport::SessionTest {
 protected:
  void SetUp() override {
    ASSERT_NE(LoadInit(), nullptr);
    host.Step();
    menu = aimwell::FindMainMenuRefs();
    ASSERT_TRUE(menu.controller);
  }
  void Enter() {
    InputSystem::Get().PressSubmit();
    host.Step();
  }
  void Escape() {
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
    host.Step();
    InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
    host.Step();
  }
  static engine::GameObject* Named(const char* name) { return engine::GameObject::Find(name); }

  aimwell::MainMenuRefs menu;
};

enum class Key { Enter, Escape };

TEST_F(DialogKeysTest, TheAdClosesWithEnterOrEscapeAndTheConsentFormWaitsForAChoice) {
  struct Case {
    const char* dialog;
    Key key;
    bool closes;
  };
  const Case cases[] = {
      {"ad", Key::Enter, true},
      {"ad", Key::Escape, true},
      {"consent", Key::Enter, false},
      {"consent", Key::Escape, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dialog) + (c.key == Key::Enter ? " Enter" : " Escape"));
    // A menu panel lies open under the dialog: Escape must not reach it.
    menu.controller->ShowReviewPanel();
    bool closed = false;
    std::optional<engine::ConsentChoice> answer;
    auto ad = std::make_unique<aimwell::InterstitialOverlay>();
    auto consent = std::make_unique<aimwell::ConsentDialog>();
    const bool ads = std::string(c.dialog) == "ad";
    if (ads)
      ASSERT_TRUE(ad->Show({"id", "Try Tracking", "Body", {0.3f, 0.8f, 0.97f, 1.0f}, ""}, [&] { closed = true; }));
    else
      ASSERT_TRUE(consent->Show([&](engine::ConsentChoice choice) { answer = choice; }));
    host.Step();
    const char* rootName = ads ? aimwell::INTERSTITIAL_NAME : aimwell::CONSENT_DIALOG_NAME;
    ASSERT_NE(Named(rootName), nullptr);

    c.key == Key::Enter ? Enter() : Escape();
    EXPECT_EQ(closed, c.closes);
    EXPECT_EQ(Named(rootName) == nullptr, c.closes);
    EXPECT_FALSE(answer.has_value()) << "no key chooses for the player";
    EXPECT_TRUE(menu.reviewPanel->activeSelf()) << "the panel under the dialog stays";

    ad.reset();
    consent.reset();
    host.Step();
    menu.controller->HideReviewPanel();
    Escape();  // no dialog now: Escape reaches the menu again
  }
}

TEST_F(DialogKeysTest, TheRatingDialogSendsWithEnterOnceAStarIsChosenAndEscapeIsNotNow) {
  struct Case {
    const char* name;
    int stars;    // 0: none chosen
    bool typing;  // the comment field has the keyboard
    Key key;
    bool closes;
    bool sent;
  };
  const Case cases[] = {
      {"Enter without a star does nothing", 0, false, Key::Enter, false, false},
      {"Enter with four stars sends them", 4, false, Key::Enter, true, true},
      {"Enter in the comment field only ends the typing", 4, true, Key::Enter, false, false},
      {"Escape is Not now", 4, false, Key::Escape, true, false},
  };
  auto* dialog = engine::FindObjectOfType<RatingDialog>(true);
  ASSERT_NE(dialog, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Task<engine::RatingAnswer> answer = dialog->Show();
    host.Step();
    if (c.stars > 0) dialog->ChooseStars(c.stars);
    if (c.typing) dialog->commentField->Focus();
    c.key == Key::Enter ? Enter() : Escape();
    EXPECT_EQ(answer.IsCompleted(), c.closes);
    EXPECT_EQ(dialog->isOpen(), !c.closes);
    if (answer.IsCompleted()) {
      EXPECT_EQ(answer.result().sent, c.sent);
      if (c.sent) {
        EXPECT_EQ(answer.result().stars, c.stars);
      }
    }
    if (dialog->isOpen()) dialog->NotNow();
    host.Step();
  }
}

TEST_F(DialogKeysTest, EachDialogSlidesIntoPlaceInRealTimeAndTakesPressesAtOnce) {
  engine::Time::SetTimeScale(0.0f);  // as over a paused game: the slide runs on real time
  aimwell::ConsentDialog consent;
  aimwell::InterstitialOverlay ad;
  bool closed = false;
  ASSERT_TRUE(consent.Show([](engine::ConsentChoice) {}));
  ASSERT_TRUE(ad.Show({"id", "Title", "Body", {0.3f, 0.8f, 0.97f, 1.0f}, ""}, [&] { closed = true; }));
  auto* rating = engine::FindObjectOfType<RatingDialog>(true);
  ASSERT_NE(rating, nullptr);
  (void)rating->Show();

  std::vector<engine::Ref<aimwell::PanelSlideIn>> slides;
  for (auto* slide : engine::FindObjectsOfType<aimwell::PanelSlideIn>())
    if (slide->IsSliding()) slides.emplace_back(slide);
  ASSERT_EQ(slides.size(), 3u) << "the consent window, the ad's card and the rating window";

  host.Step();  // the first frame: still below its place, and the ad's Close already answers
  std::vector<float> firstY;
  for (auto& slide : slides) {
    EXPECT_TRUE(slide->IsSliding());
    firstY.push_back(slide->GetComponent<engine::RectTransform>()->anchoredPosition.y);
  }
  engine::GameObject::Find(aimwell::INTERSTITIAL_CLOSE_BUTTON)->GetComponent<engine::Button>()->onClick.Raise();
  EXPECT_TRUE(closed);

  host.Step(12);  // 0.2 s of real time
  int atRest = 0;
  for (std::size_t i = 0; i < slides.size(); ++i) {
    if (!slides[i]) continue;  // the ad's card went with the ad
    EXPECT_FALSE(slides[i]->IsSliding());
    EXPECT_GT(slides[i]->GetComponent<engine::RectTransform>()->anchoredPosition.y, firstY[i]);
    ++atRest;
  }
  EXPECT_EQ(atRest, 2);
  rating->NotNow();
  engine::Time::SetTimeScale(1.0f);
}

}  // namespace
