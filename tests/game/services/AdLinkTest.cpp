// Where an ad's link leads: the game's own links load their mode or screen, other
// links open outside the game, links of a newer game do nothing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/scenes/Scenes.h"
#include "game/services/InterstitialOverlay.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::Gamedatamanager;

class AdLinkTest : public testsupport::SessionTest {
 protected:
  AdLinkTest() {
    engine::Application::SetOpenUrlHandler([this](const std::string& url) { opened.push_back(url); });
  }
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
    engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
    host.Step(2);
    gm->currentMode = Gamedatamanager::TrainingMode::Flicking;
    opened.clear();
    aimwell::FollowAdLink(c.url);
    host.Step(2);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), c.scene ? c.scene : aimwell::MENU_SCENE);
    EXPECT_EQ(static_cast<int>(gm->currentMode), c.mode);
    EXPECT_EQ(opened.size(), c.opensOutside ? 1u : 0u);
  }
}

}  // namespace
