// The ads from first start to a closed house ad, with the real desktop services (the
// consent dialog, the overlay, the HTTP worker) and a real aimwell-server on
// loopback: the dialog asks at start-up, Allow starts the ads, a session that ends
// after the interval shows the server's creative over the results, Close reveals them
// and the next ad is loaded; with Don't allow nothing is ever shown, and Privacy
// options changes the answer.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/OnlineServer.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/ActionBindings.h"
#include "game/scenes/GameHud.h"
#include "game/scenes/MainMenuScene.h"
#include "game/services/AdManager.h"
#include "game/services/ConsentDialog.h"
#include "game/services/DesktopAdServices.h"
#include "game/services/InterstitialOverlay.h"
#include "support/ServerProcess.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AdManager;
using aimwell::Gamedatamanager;
using engine::LogLevel;
using engine::Vec2;

class AdsEndToEndTest : public testsupport::SessionTest {
 protected:
  AdsEndToEndTest() {
    engine::Log::SetMinimumLevel(LogLevel::Info);
    engine.InstallService(std::make_unique<engine::OnlineServer>(server.url()));
    aimwell::InstallDesktopAdServices(engine);
  }
  ~AdsEndToEndTest() override { engine::Log::SetMinimumLevel(LogLevel::Warning); }

  static engine::Button* FindButton(const char* name) {
    engine::GameObject* object = engine::GameObject::Find(name);
    return object ? object->GetComponent<engine::Button>() : nullptr;
  }
  void Click(const char* buttonName) {
    engine::Button* button = FindButton(buttonName);
    ASSERT_NE(button, nullptr) << buttonName;
    Vec2 corners[4];
    button->GetComponent<engine::RectTransform>()->GetScreenCorners(corners);
    const Vec2 at = (corners[0] + corners[2]) * 0.5f;
    engine::InputSystem::Get().SetPointer(at, true);
    host.Step();
    engine::InputSystem::Get().SetPointer(at, false);
    host.Step();
  }
  /// Steps frames (letting the network answer) until `done` holds; false after ~10 s.
  template <typename Pred>
  bool WaitFor(Pred done) {
    for (int i = 0; i < 5000; ++i) {
      if (done()) return true;
      host.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  /// Real time passes in the menu; then one whole Flicking session, in one-second frames.
  void PlaySessionAfter(float realSeconds) {
    host.SetFrameTime(1.0f);
    host.Step(static_cast<int>(realSeconds));
    Gamedatamanager::Instance->LoadGameMode(0);
    host.Step(2);
    Gamedatamanager::Instance->StartSession();
    ASSERT_TRUE(host.StepUntil(
        [] { return Gamedatamanager::Instance->CurrentState() == Gamedatamanager::GameState::GameOver; }, 120));
    host.SetFrameTime(1.0f / 60.0f);
    host.Step(2);
  }

  testsupport::ServerProcess server;
  engine::LogCapture log;
};

TEST_F(AdsEndToEndTest, AllowThenAHouseAdOverTheResultsThenCloseLoadsTheNext) {
  ASSERT_FALSE(server.url().empty());
  LoadInit();
  ASSERT_TRUE(WaitFor([] { return engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME) != nullptr; }))
      << "the consent dialog on the first start";
  Click(aimwell::CONSENT_ALLOW_BUTTON);
  EXPECT_EQ(engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "Allow");
  ASSERT_TRUE(WaitFor([] { return AdManager::Instance && AdManager::Instance->hasInterstitial(); }))
      << "the first creative loaded from the server";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Ads Initialized"));
  EXPECT_EQ(engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME), nullptr);

  PlaySessionAfter(200.0f);
  engine::GameObject* overlay = engine::GameObject::Find(aimwell::INTERSTITIAL_NAME);
  ASSERT_NE(overlay, nullptr) << "the ad shows at the session's end";
  aimwell::GameHudRefs hud = aimwell::FindGameHudRefs();
  ASSERT_TRUE(hud.resultsPanel);
  EXPECT_TRUE(hud.resultsPanel->activeInHierarchy()) << "the results are under the ad";
  engine::GameObject* title = engine::GameObject::Find("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->GetComponent<engine::Text>()->text.empty()) << "the creative's title";

  Click(aimwell::INTERSTITIAL_CLOSE_BUTTON);
  host.Step(2);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Ad Closed. Loading next..."));
  EXPECT_EQ(engine::GameObject::Find(aimwell::INTERSTITIAL_NAME), nullptr) << "Close reveals the results";
  EXPECT_TRUE(hud.resultsPanel->activeInHierarchy());
  EXPECT_TRUE(WaitFor([] { return AdManager::Instance->hasInterstitial(); })) << "the next ad loaded";
}

TEST_F(AdsEndToEndTest, DontAllowShowsNothingAndPrivacyOptionsChangesTheAnswer) {
  ASSERT_FALSE(server.url().empty());
  LoadInit();
  ASSERT_TRUE(WaitFor([] { return engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME) != nullptr; }));
  Click(aimwell::CONSENT_DENY_BUTTON);
  EXPECT_EQ(engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "DontAllow");

  PlaySessionAfter(200.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Ad timer passed, but Ad was not loaded yet."));
  host.Step(30);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ad failed to load: "));
  EXPECT_EQ(engine::GameObject::Find(aimwell::INTERSTITIAL_NAME), nullptr);
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Ads Initialized"));

  // Back in the menu, Privacy options opens the form again, with the answer now and a
  // way out: Escape keeps the answer and its date.
  engine::SceneManager::LoadScene(aimwell::MENU_SCENE);
  host.Step(2);
  const std::string date = engine::PlayerPrefs::GetString(engine::CONSENT_DATE_KEY);
  Click("PrivacyOptionsButton");
  ASSERT_NE(engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME), nullptr);
  engine::GameObject* now = engine::GameObject::Find(aimwell::CONSENT_CURRENT_TEXT);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->GetComponent<engine::Text>()->text, aimwell::CONSENT_NOW_NOT_ALLOWED);
  ASSERT_NE(engine::GameObject::Find(aimwell::CONSENT_CANCEL_BUTTON), nullptr);
  engine::InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, true);
  host.Step();
  engine::InputSystem::Get().SetButton(aimwell::CANCEL_ACTION, false);
  host.Step(2);
  EXPECT_EQ(engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME), nullptr);
  EXPECT_EQ(engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "DontAllow");
  EXPECT_EQ(engine::PlayerPrefs::GetString(engine::CONSENT_DATE_KEY), date);

  // Allow takes effect at once: the service starts and an ad loads, no restart needed.
  Click("PrivacyOptionsButton");
  Click(aimwell::CONSENT_ALLOW_BUTTON);
  EXPECT_EQ(engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY), "Allow");
  EXPECT_EQ(engine::GameObject::Find(aimwell::CONSENT_DIALOG_NAME), nullptr);
  EXPECT_TRUE(WaitFor([] { return AdManager::Instance->hasInterstitial(); })) << "no ad loaded after Allow";
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Ads Initialized"));
}

}  // namespace
