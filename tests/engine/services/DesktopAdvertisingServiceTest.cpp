// The desktop advertising service against a scripted ad server on loopback: loads only
// after initialisation and with consent, the creative parsed and checked, every
// failure an error on the main thread; the interstitial shows once, raises its closed
// and failed events later on the main thread, and goes when destroyed.

#include <httplib.h>

#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/services/DesktopAds.h"
#include "engine/services/OnlineServer.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdCreative;
using engine::AdError;
using engine::InterstitialAd;

class AdServer {
 public:
  AdServer() {
    server.Get("/v1/ads/interstitial", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard lock(mutex);
      lastUnit = req.get_param_value("unit");
      res.status = status;
      if (!body.empty()) res.set_content(body, "application/json");
    });
    // One request per connection, so stopping never waits out a client's keep-alive.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~AdServer() {
    server.stop();
    thread.join();
  }
  void Answer(int s, std::string b) {
    std::lock_guard lock(mutex);
    status = s;
    body = std::move(b);
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }

  httplib::Server server;
  std::mutex mutex;
  int status = 200;
  std::string body;
  std::string lastUnit;
  int port = 0;
  std::thread thread;
};

constexpr const char* CREATIVE =
    R"({"id":"mode-tracking","title":"Tracking","body":"Keep your crosshair on it.","color":"#2E86DE","url":"aimwell://mode/Tracking"})";

class ScriptedConsent final : public engine::ConsentService {
 public:
  bool allowed = true;
  void RequestConsentInfoUpdate(const engine::ConsentRequestParameters&, Completion) override {}
  void LoadAndShowConsentFormIfRequired(Completion) override {}
  void ShowPrivacyOptionsForm(Completion) override {}
  bool CanRequestAds() const override { return allowed; }
  engine::ConsentStatus status() const override { return engine::ConsentStatus::Obtained; }
};

class RecordingPresenter final : public engine::InterstitialPresenter {
 public:
  struct Shared {
    std::optional<AdCreative> shown;
    std::function<void()> close;
    int hides = 0;
    bool refuse = false;
  };
  explicit RecordingPresenter(std::shared_ptr<Shared> s) : _s(std::move(s)) {}
  bool Show(const AdCreative& creative, std::function<void()> onClosed) override {
    if (_s->refuse) return false;
    _s->shown = creative;
    _s->close = std::move(onClosed);
    return true;
  }
  void Hide() override { ++_s->hides; }

 private:
  std::shared_ptr<Shared> _s;
};

class DesktopAdvertisingServiceTest : public testsupport::EngineTest {
 protected:
  void Make(const std::string& url) {
    auto scripted = std::make_unique<ScriptedConsent>();
    consent = scripted.get();
    engine.InstallService<engine::ConsentService>(std::move(scripted));
    server = &engine.InstallService(std::make_unique<engine::OnlineServer>(url));
    ads = engine::CreateDesktopAdvertisingService(*server, std::make_unique<RecordingPresenter>(presenter));
  }
  void Initialise() {
    bool done = false;
    ads->Initialize([&](const engine::AdInitializationStatus&) { done = true; });
    EXPECT_FALSE(done) << "never inside the call";
    host.Step(1);
    EXPECT_TRUE(done);
  }
  struct Loaded {
    bool called = false;
    std::shared_ptr<InterstitialAd> ad;
    std::optional<AdError> error;
  };
  Loaded Load(const std::string& unit = "aimwell-interstitial") {
    Loaded result;
    ads->LoadInterstitialAd(unit, {}, [&](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& e) {
      result.called = true;
      result.ad = std::move(ad);
      result.error = e;
    });
    EXPECT_FALSE(result.called);
    for (int i = 0; i < 2000 && !result.called; ++i) {
      host.Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(result.called);
    return result;
  }

  std::shared_ptr<RecordingPresenter::Shared> presenter = std::make_shared<RecordingPresenter::Shared>();
  ScriptedConsent* consent = nullptr;
  engine::OnlineServer* server = nullptr;
  std::unique_ptr<engine::AdvertisingService> ads;
};

TEST_F(DesktopAdvertisingServiceTest, LoadsTheCreativeForTheUnitAndShowsItOnce) {
  AdServer s;
  s.Answer(200, CREATIVE);
  Make(s.url());
  Initialise();
  Loaded loaded = Load("unit one/&x");
  ASSERT_FALSE(loaded.error) << engine::ToString(*loaded.error);
  ASSERT_TRUE(loaded.ad);
  EXPECT_EQ(s.lastUnit, "unit one/&x") << "the unit travels whole in the query";
  ASSERT_TRUE(loaded.ad->CanShowAd());

  int closed = 0;
  int failed = 0;
  engine::Subscription onClosed = loaded.ad->OnAdFullScreenContentClosed.Subscribe([&] { ++closed; });
  engine::Subscription onFailed = loaded.ad->OnAdFullScreenContentFailed.Subscribe([&](const AdError&) { ++failed; });
  loaded.ad->Show();
  ASSERT_TRUE(presenter->shown);
  EXPECT_EQ(presenter->shown->title, "Tracking");
  EXPECT_EQ(presenter->shown->body, "Keep your crosshair on it.");
  EXPECT_EQ(presenter->shown->url, "aimwell://mode/Tracking");
  EXPECT_NEAR(presenter->shown->color.r, 0x2E / 255.0f, 1e-6f);
  EXPECT_NEAR(presenter->shown->color.b, 0xDE / 255.0f, 1e-6f);
  EXPECT_FALSE(loaded.ad->CanShowAd()) << "one show per interstitial";

  presenter->close();
  EXPECT_EQ(closed, 0) << "raised later, on the main thread";
  host.Step(1);
  EXPECT_EQ(closed, 1);

  loaded.ad->Show();  // used up
  host.Step(1);
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(DesktopAdvertisingServiceTest, EveryFailureIsAnErrorWithoutAnAd) {
  struct Case {
    const char* name;
    int status;
    const char* body;
    const char* message;  // start of the error's message
  };
  const Case cases[] = {
      {"no fill", 204, "", "No ad to show"},
      {"server error", 500, R"({"error":"boom"})", "Ad server answered HTTP 500: boom"},
      {"not JSON", 200, "{\"id\":", "Bad ad from the server: the creative is not JSON"},
      {"no title", 200, R"({"id":"a","title":"","body":"b","color":"#000000","url":""})",
       "Bad ad from the server: the creative has no valid \"title\""},
      {"bad colour", 200, R"({"id":"a","title":"t","body":"b","color":"blue","url":""})",
       "Bad ad from the server: the creative's \"color\" is not #RRGGBB"},
      {"not an object", 200, "[1,2]", "Bad ad from the server: the creative is not a JSON object"},
  };
  AdServer s;
  Make(s.url());
  Initialise();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.Answer(c.status, c.body);
    Loaded loaded = Load();
    EXPECT_FALSE(loaded.ad);
    ASSERT_TRUE(loaded.error);
    EXPECT_EQ(loaded.error->message.rfind(c.message, 0), 0u) << loaded.error->message;
  }
}

TEST_F(DesktopAdvertisingServiceTest, NoLoadBeforeInitialisationWithoutConsentOrWithoutAServer) {
  AdServer s;
  s.Answer(200, CREATIVE);
  Make(s.url());
  Loaded early = Load();
  ASSERT_TRUE(early.error);
  EXPECT_EQ(early.error->message, "The advertising service was not initialised");

  Initialise();
  consent->allowed = false;
  Loaded refused = Load();
  ASSERT_TRUE(refused.error);
  EXPECT_EQ(refused.error->message, "The player's consent does not allow ad requests");
  EXPECT_TRUE(s.lastUnit.empty()) << "nothing was asked of the server";

  consent->allowed = true;
  Loaded held = Load();
  ASSERT_TRUE(held.ad);
  consent->allowed = false;
  EXPECT_FALSE(held.ad->CanShowAd()) << "consent withdrawn: a held ad is not shown either";

  ads.reset();
  Make("");
  Initialise();
  Loaded offline = Load();
  ASSERT_TRUE(offline.error);
  EXPECT_EQ(offline.error->message, engine::NO_SERVER_MESSAGE);
}

TEST_F(DesktopAdvertisingServiceTest, UnreachableServerFailsWithoutStallingFrames) {
  int port = 0;
  {
    AdServer gone;
    port = gone.port;
  }
  Make("http://127.0.0.1:" + std::to_string(port));
  Initialise();
  Loaded loaded = Load();
  ASSERT_TRUE(loaded.error);
  EXPECT_EQ(loaded.error->message.rfind("Ad server unreachable: ", 0), 0u) << loaded.error->message;
}

TEST_F(DesktopAdvertisingServiceTest, PresenterRefusalAndDestroy) {
  AdServer s;
  s.Answer(200, CREATIVE);
  Make(s.url());
  Initialise();
  Loaded first = Load();
  ASSERT_TRUE(first.ad);
  int failed = 0;
  engine::Subscription onFailed = first.ad->OnAdFullScreenContentFailed.Subscribe([&](const AdError&) { ++failed; });
  presenter->refuse = true;
  first.ad->Show();
  host.Step(1);
  EXPECT_EQ(failed, 1);

  presenter->refuse = false;
  Loaded second = Load();
  ASSERT_TRUE(second.ad);
  int closed = 0;
  engine::Subscription onClosed = second.ad->OnAdFullScreenContentClosed.Subscribe([&] { ++closed; });
  second.ad->Show();
  ASSERT_TRUE(presenter->close);
  second.ad->Destroy();
  EXPECT_EQ(presenter->hides, 1) << "taken off the screen";
  EXPECT_FALSE(second.ad->CanShowAd());
  host.Step(2);
  EXPECT_EQ(closed, 0) << "a destroyed ad raises no close";
}

}  // namespace
