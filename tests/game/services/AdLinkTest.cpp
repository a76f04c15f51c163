// Where an ad's link leads: the game's own links load their mode or screen, other
// links open outside the game, links of a newer game do nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "engine/services/DesktopAds.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/Scenes.h"
#include "game/services/InterstitialOverlay.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;

// Follows ad links and checks the scene, the mode and the outside openings that come of them. The
// fixture puts its own handler in place of the application's URL opener, so outside links are
// collected in a list and no browser starts. One test runs a table of links, each from the menu;
// the other plays a short session, opens an ad over its results and then takes up the link that
// the results offer.
class AdLinkTest : public testsupport::SessionTest {
 protected:
  AdLinkTest() {
    engine::Application::SetOpenUrlHandler([this](const std::string& url) { opened.push_back(url); });
  }
  // The handler captures this fixture and is set application-wide, so it must be removed before
  // the fixture is gone.
  ~AdLinkTest() override { engine::Application::SetOpenUrlHandler(nullptr); }

  std::vector<std::string> opened;
};

TEST_F(AdLinkTest, LinksLeadIntoTheGameOrOutOfIt) {
  struct Case {
    const char* url;
    const char* scene;  // the scene loaded afterwards; nullptr: none
    int mode;           // the session manager's mode afterwards
    bool opensOutside;
  };
  // The mode numbers follow TrainingMode. Rows that choose no mode expect 0, Flicking, which the
  // loop sets before each link.
  const Case cases[] = {
      {"aimwell://mode/Tracking", aimwell::GAME_SCENE, 1, false},
      {"aimwell://mode/Strafing", aimwell::GAME_SCENE, 4, false},
      {"aimwell://eyetraining", aimwell::EYE_TRAINING_SCENE, 0, false},
      {"aimwell://mode/Sniping", nullptr, 0, false},
      {"aimwell://leaderboard", nullptr, 0, false},
      {"https://aimwell.example.org/", nullptr, 0, true},
  };
  Gamedatamanager* gm = LoadInit();
  ASSERT_NE(gm, nullptr);
  host.Step(2);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Back to the menu for each row, or a link that does nothing would be judged by the scene the
    // previous row left behind.
    engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
    host.Step(2);
    gm->currentMode = Gamedatamanager::TrainingMode::Flicking;
    opened.clear();
    aimwell::FollowAdLink(c.url);
    host.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene ? c.scene : aimwell::MENU_SCENE);
    EXPECT_EQ(static_cast<int>(gm->currentMode), c.mode);
    // Holds for links into the game as well: they must not also open outside.
    EXPECT_EQ(opened.size(), c.opensOutside ? 1u : 0u);
  }
}

// The ad's Open on an in-game link closes the ad onto the results of the session just
// played; the results then offer the link, and one more click follows it.
TEST_F(AdLinkTest, OpenClosesTheAdOntoTheResultsWhichOfferTheLink) {
  Gamedatamanager* gm = LoadInit();
  ASSERT_NE(gm, nullptr);
  gm->LoadGameMode(0);
  host.Step(2);
  // Set before the session starts, so that it ends well within the 60 frames allowed below.
  gm->defaultGameDuration = 0.1f;
  gm->StartSession();
  ASSERT_TRUE(host.StepUntil([&] { return gm->CurrentState() == Gamedatamanager::GameState::GameOver; }, 60));
  aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
  ASSERT_TRUE(hud.adOfferButton);
  // No ad has been shown yet, so there is nothing to offer.
  EXPECT_FALSE(hud.adOfferButton->gameObject()->activeInHierarchy());

  aimwell::InterstitialOverlay overlay;
  bool closed = false;
  engine::AdCreative creative{"c1", "Try Tracking", "Follow a moving bot", engine::Color::White(),
                              "aimwell://mode/Tracking"};
  ASSERT_TRUE(overlay.Show(creative, [&closed] { closed = true; }));
  host.Step(2);
  engine::GameObject* open = engine::GameObject::Find(aimwell::INTERSTITIAL_OPEN_BUTTON);
  ASSERT_NE(open, nullptr);
  // Raises the click event directly, so the button's place on the screen plays no part.
  open->GetComponent<engine::Button>()->onClick.Raise();
  host.Step(2);
  EXPECT_TRUE(closed);
  EXPECT_EQ(engine::GameObject::Find(aimwell::INTERSTITIAL_NAME), nullptr);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), aimwell::GAME_SCENE);
  EXPECT_EQ(gm->currentMode, Gamedatamanager::TrainingMode::Flicking) << "the results were skipped";
  EXPECT_TRUE(hud.resultsPanel->activeInHierarchy());
  ASSERT_TRUE(hud.adOfferButton->gameObject()->activeInHierarchy());
  // The label is the creative's title.
  EXPECT_EQ(hud.adOfferButton->GetComponentInChildren<engine::Text>()->text, "Try Tracking");

  hud.adOfferButton->onClick.Raise();
  host.Step(2);
  EXPECT_EQ(gm->currentMode, Gamedatamanager::TrainingMode::Tracking);
  // Looked up anew, because the earlier references belong to the scene that following the link
  // replaced.
  EXPECT_FALSE(aimwell::FindGameHudRefs().adOfferButton->gameObject()->activeInHierarchy()) << "a fresh game scene";
}

}  // namespace
