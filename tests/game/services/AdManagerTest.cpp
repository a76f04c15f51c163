// AdManager against fake consent and advertising services, with a real-time clock the
// test sets: the cooldown, the show and its interval, loads that are not ready, the
// close and failure events, consent refused or failing, and the single instance.

#include "game/services/AdManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/scenes/Scenes.h"
#include "game/services/AdUnit.h"
#include "support/FakeAdServices.h"
#include "support/SessionFixture.h"

namespace {

using aimwell::AdManager;
using engine::LogLevel;
using testsupport::FakeAdvertisingService;
using testsupport::FakeConsentService;

// TestClock is a plain function with nowhere to keep state, so the time it returns lives here. The
// fixture's constructor sets it back to zero, or one test's time would carry into the next.
float g_now = 0.0f;  // the test's real time since start-up, seconds
float TestClock() { return g_now; }

constexpr const char* COOLDOWN_60 = "Ad cooldown. Next ad in 60.0 seconds.";
constexpr const char* NOT_LOADED = "Ad timer passed, but Ad was not loaded yet.";
constexpr const char* INITIALIZED = "Ads Initialized";
constexpr const char* CLOSED = "Ad Closed. Loading next...";

// The tests read the information lines too.
struct InfoLogs {
  // The minimum level is shared by the whole process, so the destructor has to raise it again. It
  // goes back to Warning whatever the level was before.
  InfoLogs() { engine::Log::SetMinimumLevel(LogLevel::Info); }
  ~InfoLogs() { engine::Log::SetMinimumLevel(LogLevel::Warning); }
};

// A test moves g_now by hand, calls ShowAdIfReady as a session end would, and answers the recorded
// loads through the fake. Answers arrive through posted callbacks, so Settle comes between an
// answer and the checks on what the manager did with it.
class AdManagerTest : public testsupport::EngineTest {
 protected:
  AdManagerTest() : consent(FakeConsentService::Install()), ads(FakeAdvertisingService::Install()) { g_now = 0.0f; }

  /// An AdManager as "Init" makes it, on the test's clock; its Start runs in the
  /// next frame, then the consent callbacks in the frames after.
  AdManager* Create(float intervalMinutes = 3.0f) {
    // The interval and the clock are set before the first Step because Start runs in that step:
    // the first ad time already depends on both. With the clock at 0 and 3 minutes, it is 0 + 3 *
    // 60 = 180.
    auto* manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();
    manager->adIntervalMinutes = intervalMinutes;
    manager->realtimeClock = &TestClock;
    host.Step(3);
    return manager;
  }
  /// Lets posted callbacks run.
  void Settle() { host.Step(2); }

  /// Created with consent given and the first load answered with an ad.
  std::shared_ptr<testsupport::FakeInterstitialAd> ReadyManager(AdManager*& manager, float intervalMinutes = 3.0f) {
    // The manager goes out through the parameter, since the return value is the ad. Load 0 is the
    // one answered, so the fake's list of loads must be empty on entry.
    manager = Create(intervalMinutes);
    EXPECT_EQ(ads.loads.size(), 1u);
    auto ad = ads.LoadSucceeds(0);
    Settle();
    return ad;
  }

  // Members are built in this order and destroyed in reverse, so the level is lowered before the
  // capture starts and raised only after it has ended.
  InfoLogs infoLogs;
  engine::LogCapture log;
  FakeConsentService& consent;
  FakeAdvertisingService& ads;
};

TEST_F(AdManagerTest, ConsentGivenInitialisesAndLoadsForTheBuildsAdUnit) {
  AdManager* manager = Create();
  EXPECT_EQ(AdManager::Instance.get(), manager);
  EXPECT_EQ(consent.updateCalls, 1);
  EXPECT_EQ(consent.lastUnderAgeFlag, false);
  EXPECT_EQ(consent.formCalls, 1);
  EXPECT_EQ(ads.initializeCalls, 1);
  EXPECT_TRUE(log.Contains(LogLevel::Info, INITIALIZED));
  ASSERT_EQ(ads.loads.size(), 1u);
  EXPECT_EQ(ads.loads[0].adUnitId, aimwell::InterstitialAdUnitId());
  EXPECT_FALSE(std::string(aimwell::InterstitialAdUnitId()).empty());
  // The first ad waits a full interval too: nothing can show before 180 s, even with an ad already
  // loaded.
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 180.0f);
}

TEST_F(AdManagerTest, SessionEndInsideTheFirstIntervalOnlyLogsTheCooldown) {
  AdManager* manager = nullptr;
  auto ad = ReadyManager(manager);
  // 180 - 120 leaves the 60.0 seconds of the expected line.
  g_now = 120.0f;
  manager->ShowAdIfReady();
  EXPECT_TRUE(log.Contains(LogLevel::Info, COOLDOWN_60));
  EXPECT_EQ(ad->showCalls, 0);
  EXPECT_EQ(ads.loads.size(), 1u) << "no load during the cooldown";
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 180.0f);
}

TEST_F(AdManagerTest, FirstShowAtTheIntervalThenTheNextIntervalRunsFromTheShow) {
  struct Case {
    float showAt;
    float nextAt;
    const char* cooldown;
  };
  // The second case tells a show apart from its due time: shown at 250.5, the next is due at
  // 430.5, so 80.0 seconds remain at 350.5. Counted from the 180 at which it was due, only 9.5
  // would remain. The third stops just short of 360 and must still be held back.
  for (const Case c : {Case{180.0f, 280.0f, "Ad cooldown. Next ad in 80.0 seconds."},
                       Case{250.5f, 350.5f, "Ad cooldown. Next ad in 80.0 seconds."},
                       Case{180.0f, 359.9f, "Ad cooldown. Next ad in 0.1 seconds."}}) {
    SCOPED_TRACE(c.showAt);
    AdManager* manager = nullptr;
    g_now = 0.0f;
    // The fake outlives each round, and ReadyManager expects exactly one load and answers index 0.
    ads.loads.clear();
    auto ad = ReadyManager(manager);
    g_now = c.showAt;
    manager->ShowAdIfReady();
    EXPECT_EQ(ad->showCalls, 1);
    EXPECT_TRUE(ad->shown);
    EXPECT_FLOAT_EQ(manager->nextAdTime(), c.showAt + 180.0f);

    ad->PlayerCloses();
    Settle();
    auto next = ads.LastLoadSucceeds();
    Settle();
    g_now = c.nextAt;
    // The first two cases expect the same text, so a line left from earlier must not be able to
    // satisfy the check.
    log.Clear();
    manager->ShowAdIfReady();
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.cooldown)) << (log.lines().empty() ? "" : log.lines().back().message);
    EXPECT_EQ(next->showCalls, 0);
    // The old instance has to be gone before the next round, because a second AdManager removes
    // itself while one exists.
    engine::Destroy(manager->gameObject());
    host.Step(1);
  }
}

TEST_F(AdManagerTest, NotReadyAfterTheIntervalWarnsLoadsAndKeepsTheTime) {
  AdManager* manager = Create();
  ASSERT_EQ(ads.loads.size(), 1u);  // never answered
  g_now = 200.0f;
  manager->ShowAdIfReady();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, NOT_LOADED));
  EXPECT_EQ(ads.loads.size(), 2u) << "a new load was asked for";
  // Only a show moves the time on. Left at 180, it lets the very next session end show the ad,
  // here at 230, which then sets 230 + 180 = 410.
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 180.0f);

  auto ad = ads.LoadSucceeds(1);
  Settle();
  g_now = 230.0f;
  manager->ShowAdIfReady();
  EXPECT_TRUE(ad->shown) << "the next session end shows the ad once loaded";
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 410.0f);
}

TEST_F(AdManagerTest, HeldAdThatCannotShowIsReplaced) {
  AdManager* manager = nullptr;
  auto ad = ReadyManager(manager);
  // The load succeeded and the manager holds the ad, but it can no longer be shown. This takes the
  // same path as having no ad, with the held one given up first.
  ad->canShow = false;
  g_now = 190.0f;
  manager->ShowAdIfReady();
  EXPECT_TRUE(log.Contains(LogLevel::Warning, NOT_LOADED));
  EXPECT_EQ(ad->showCalls, 0);
  EXPECT_TRUE(ad->destroyed) << "the held ad is destroyed before the new load";
  EXPECT_FALSE(manager->hasInterstitial());
  EXPECT_EQ(ads.loads.size(), 2u);
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 180.0f);
}

TEST_F(AdManagerTest, LoadFailuresAreLoggedWithTheErrorAndNotRetried) {
  AdManager* manager = Create();
  ads.LoadFails(0, engine::AdError{3, "No ad server is configured"});
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Ad failed to load: No ad server is configured (code 3)"));
  EXPECT_FALSE(manager->hasInterstitial());
  // Thirty frames with no session end: only ShowAdIfReady may ask again, as the call at 181 s then
  // does.
  host.Step(30);
  EXPECT_EQ(ads.loads.size(), 1u) << "no retry of its own";

  g_now = 181.0f;
  manager->ShowAdIfReady();
  ASSERT_EQ(ads.loads.size(), 2u);
  ads.LoadGivesNothing(1);
  Settle();
  bool bare = false;
  // The whole message is compared, because the first failure's line starts with the same words and
  // a search for that text would find it.
  for (const auto& line : log.lines()) bare |= line.level == LogLevel::Error && line.message == "Ad failed to load: ";
  EXPECT_TRUE(bare) << "nothing follows the colon and blank without an error";
}

TEST_F(AdManagerTest, ClosingTheShownAdLogsAndLoadsTheNext) {
  AdManager* manager = nullptr;
  auto ad = ReadyManager(manager);
  // Exactly at the due time counts as passed, so the ad shows at 180 and not only after it.
  g_now = 180.0f;
  manager->ShowAdIfReady();
  ASSERT_TRUE(ad->shown);
  // Checked before the close as well, so that the line found afterwards can only come from
  // closing.
  EXPECT_FALSE(log.Contains(LogLevel::Info, CLOSED));

  ad->PlayerCloses();
  Settle();
  EXPECT_TRUE(log.Contains(LogLevel::Info, CLOSED));
  EXPECT_TRUE(ad->destroyed);
  ASSERT_EQ(ads.loads.size(), 2u);
  auto next = ads.LoadSucceeds(1);
  Settle();
  EXPECT_TRUE(manager->hasInterstitial());
  EXPECT_FALSE(next->destroyed);
}

TEST_F(AdManagerTest, FailingToShowLoadsTheNextWithoutALogAndKeepsTheNewInterval) {
  AdManager* manager = nullptr;
  auto ad = ReadyManager(manager);
  g_now = 200.0f;
  manager->ShowAdIfReady();
  ad->FailToShow();
  Settle();
  EXPECT_FALSE(log.Contains(LogLevel::Info, CLOSED));
  EXPECT_EQ(ads.loads.size(), 2u);
  // The time moves on when the show is asked for, 200 + 180 = 380, and a failure afterwards does
  // not put it back.
  EXPECT_FLOAT_EQ(manager->nextAdTime(), 380.0f) << "the interval was already restarted";
}

TEST_F(AdManagerTest, ConsentRefusedNeverInitialisesYetEverySessionEndAfterTheIntervalAsksForALoad) {
  // Set before Create, whose three frames already carry the consent questions and their answers.
  consent.playerAllows = false;
  AdManager* manager = Create();
  EXPECT_EQ(consent.formsShown, 1);
  EXPECT_EQ(ads.initializeCalls, 0);
  EXPECT_TRUE(ads.loads.empty());

  g_now = 100.0f;
  manager->ShowAdIfReady();
  EXPECT_TRUE(ads.loads.empty()) << "inside the interval nothing is asked";
  // No load is answered and nothing is shown, so the due time stays at 180 and each of the three
  // calls asks for one more load.
  for (float at : {200.0f, 260.0f, 900.0f}) {
    g_now = at;
    log.Clear();
    manager->ShowAdIfReady();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, NOT_LOADED)) << at;
  }
  EXPECT_EQ(ads.loads.size(), 3u);
  host.Step(10);
  EXPECT_FALSE(log.Contains(LogLevel::Info, INITIALIZED));
  EXPECT_EQ(ads.initializeCalls, 0);
}

TEST_F(AdManagerTest, ConsentErrorsStopBeforeTheAdvertisingService) {
  struct Case {
    const char* name;
    bool updateFails;
    const char* expected;
    int formCalls;
  };
  for (const Case c : {Case{"update", true, "Consent Error: offline (code 7)", 0},
                       Case{"form", false, "Consent Form Error: offline (code 7)", 1}}) {
    SCOPED_TRACE(c.name);
    // Both cases share one fake, so its counters and the other case's error are cleared first. A
    // failed update must end the sequence before the form, hence 0 form calls in the first case
    // and 1 in the second.
    consent.updateCalls = consent.formCalls = 0;
    consent.updateError.reset();
    consent.formError.reset();
    (c.updateFails ? consent.updateError : consent.formError) = engine::ConsentError{7, "offline"};
    log.Clear();
    AdManager* manager = Create();
    EXPECT_TRUE(log.Contains(LogLevel::Error, c.expected));
    EXPECT_EQ(consent.formCalls, c.formCalls);
    EXPECT_EQ(ads.initializeCalls, 0);
    EXPECT_TRUE(ads.loads.empty());
    engine::Destroy(manager->gameObject());
    host.Step(1);
  }
}

TEST_F(AdManagerTest, ConsentAnsweredLateStillInitialises) {
  consent.answerAtOnce = false;
  Create();
  host.Step(20);
  EXPECT_EQ(ads.initializeCalls, 0) << "waiting for consent";
  // Two releases are needed because the form is asked for only after the update's answer has been
  // delivered, which the Settle between them does.
  consent.ReleaseAll();  // the update
  Settle();
  consent.ReleaseAll();  // the form
  Settle();
  EXPECT_EQ(ads.initializeCalls, 1);
  EXPECT_EQ(ads.loads.size(), 1u);
}

TEST_F(AdManagerTest, ZeroIntervalShowsAtEverySessionEndWhenReady) {
  AdManager* manager = nullptr;
  auto ad = ReadyManager(manager, 0.0f);
  for (int session = 0; session < 3; ++session) {
    // With a zero interval the next time is 5 + 0 = 5, and a clock still at 5 has reached it. Each
    // round then needs the newly loaded ad, as the closed one is used up.
    g_now = 5.0f;  // the clock need not move
    manager->ShowAdIfReady();
    ASSERT_TRUE(ad->shown) << session;
    ad->PlayerCloses();
    Settle();
    ad = ads.LastLoadSucceeds();
    Settle();
  }
  EXPECT_FALSE(log.Contains(LogLevel::Info, "Ad cooldown."));
}

TEST_F(AdManagerTest, IntervalRunsOnRealTimeWhileTheGameIsFrozen) {
  auto* manager = engine::GameObject::Create("AdManager")->AddComponent<AdManager>();  // the engine's own clock
  host.Step(3);
  auto ad = ads.LoadSucceeds(0);
  engine::Time::SetTimeScale(0.0f);
  const float gameTime = engine::Time::time();
  host.SetFrameTime(0.5f);
  // 362 frames of 0.5 s make 181 s, just past the default 3 minutes.
  host.Step(362);  // 181 s of real time, none of game time
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime);
  manager->ShowAdIfReady();
  EXPECT_TRUE(ad->shown);
  // The time scale is engine-wide, so it is put back for whatever runs next.
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(AdManagerTest, OneInstanceSurvivesSceneLoadsAndASecondRemovesItself) {
  AdManager* first = Create();
  // Despite its name, this scene makes a second AdManager on an object of the same name, so Find
  // must return the first one's object once the second is gone.
  engine::SceneManager::RegisterScene(
      "Empty", [](engine::Scene&) { engine::GameObject::Create("AdManager")->AddComponent<AdManager>(); });
  engine::SceneManager::LoadScene("Empty");
  host.Step(3);
  EXPECT_EQ(AdManager::Instance.get(), first);
  EXPECT_EQ(engine::GameObject::Find("AdManager"), first->gameObject()) << "the second one went with its object";
  EXPECT_EQ(consent.updateCalls, 1) << "the second one asked nothing";
}

// The session manager reaches the component that "Init" makes at every session end.
class AdManagerInitTest : public testsupport::SessionTest {};

TEST_F(AdManagerInitTest, InitMakesTheInstanceAndSessionEndsReachIt) {
  // Both fakes go in before LoadInit, since the manager made there turns to the services within
  // its first frames.
  FakeConsentService::Install();
  FakeAdvertisingService& ads = FakeAdvertisingService::Install();
  InfoLogs infoLogs;
  engine::LogCapture log;
  aimwell::Gamedatamanager* session = LoadInit();
  host.Step(3);
  ASSERT_TRUE(AdManager::Instance);
  EXPECT_EQ(ads.loads.size(), 1u);
  session->StartSession();
  // The limit of 4200 frames is 70 s at sixty frames a second, which leaves room beyond the 60 s
  // session.
  host.StepUntil([&] { return session->CurrentState() == aimwell::Gamedatamanager::GameState::GameOver; }, 60 * 70);
  bool cooldown = false;
  // Only the start is compared: this manager runs on the engine's clock, so the seconds left
  // depend on how long start-up and the session took.
  for (const auto& line : log.lines()) cooldown |= line.message.starts_with("Ad cooldown. Next ad in ");
  EXPECT_TRUE(cooldown) << "a 60 s session ends inside the first 3 minutes";
}

}  // namespace
