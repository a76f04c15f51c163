#pragma once
// Fake consent and advertising services for tests: every answer is what the test
// says, and every callback waits until the test lets it go (Release...), or is posted
// to the main thread at once when the test chose so. Installed into the running
// engine with Install().

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/Advertising.h"
#include "engine/services/Consent.h"

namespace testsupport {

class FakeConsentService final : public engine::ConsentService {
 public:
  // What the next operations answer.
  std::optional<engine::ConsentError> updateError;
  std::optional<engine::ConsentError> formError;
  bool formRequired = true;
  /// What the player answers on the form (when one is shown).
  bool playerAllows = true;
  /// Callbacks are posted at once instead of waiting for ReleaseAll.
  bool answerAtOnce = true;

  int updateCalls = 0;
  int formCalls = 0;
  int formsShown = 0;
  std::optional<bool> lastUnderAgeFlag;

  static FakeConsentService& Install() {
    auto fake = std::make_unique<FakeConsentService>();
    FakeConsentService& ref = *fake;
    engine::Engine::Current().InstallService<engine::ConsentService>(std::move(fake));
    return ref;
  }

  void RequestConsentInfoUpdate(const engine::ConsentRequestParameters& parameters, Completion onDone) override {
    ++updateCalls;
    lastUnderAgeFlag = parameters.tagForUnderAgeOfConsent;
    Answer(std::move(onDone), updateError);
  }
  void LoadAndShowConsentFormIfRequired(Completion onDone) override {
    ++formCalls;
    if (!formError && formRequired) {
      ++formsShown;
      _allowed = playerAllows;
    }
    Answer(std::move(onDone), formError);
  }
  void ShowPrivacyOptionsForm(Completion onDone) override {
    ++formsShown;
    _allowed = playerAllows;
    Answer(std::move(onDone), std::nullopt);
  }
  bool CanRequestAds() const override { return _allowed; }
  engine::ConsentStatus status() const override { return engine::ConsentStatus::Unknown; }

  /// Posts every held callback.
  void ReleaseAll() {
    for (auto& post : std::exchange(_held, {})) post();
  }
  std::size_t held() const { return _held.size(); }

  /// As if the player had answered before (no form required).
  void SetAllowed(bool allowed) { _allowed = allowed; }

 private:
  void Answer(Completion onDone, std::optional<engine::ConsentError> error) {
    auto post = [onDone = std::move(onDone), error = std::move(error)] {
      engine::Engine::Current().PostToMainThread([onDone, error] { onDone(error); });
    };
    if (answerAtOnce)
      post();
    else
      _held.push_back(std::move(post));
  }

  bool _allowed = false;
  std::vector<std::function<void()>> _held;
};

class FakeInterstitialAd final : public engine::InterstitialAd {
 public:
  explicit FakeInterstitialAd(std::string name) : name(std::move(name)) {}

  bool CanShowAd() const override { return canShow && !destroyed && !shown; }
  void Show() override {
    ++showCalls;
    if (!CanShowAd())
      return RaiseLater([](FakeInterstitialAd& ad) {
        ad.OnAdFullScreenContentFailed.Raise(engine::AdError{9, "cannot show"});
      });
    shown = true;
  }
  void Destroy() override { destroyed = true; }

  /// The player closes the shown ad (the event arrives at the end of the frame).
  void PlayerCloses() {
    RaiseLater([](FakeInterstitialAd& ad) { ad.OnAdFullScreenContentClosed.Raise(); });
  }
  void FailToShow() {
    RaiseLater([](FakeInterstitialAd& ad) {
      ad.OnAdFullScreenContentFailed.Raise(engine::AdError{9, "display failed"});
    });
  }

  std::string name;
  bool canShow = true;
  bool shown = false;
  bool destroyed = false;
  int showCalls = 0;
  /// Set by the fake service: keeps the ad alive while its event is raised.
  std::weak_ptr<FakeInterstitialAd> self;

 private:
  void RaiseLater(void (*raise)(FakeInterstitialAd&)) {
    std::weak_ptr<FakeInterstitialAd> weak = self;
    engine::Engine::Current().PostToMainThread([weak, raise] {
      if (std::shared_ptr<FakeInterstitialAd> ad = weak.lock()) raise(*ad);
    });
  }
};

class FakeAdvertisingService final : public engine::AdvertisingService {
 public:
  struct PendingLoad {
    std::string adUnitId;
    LoadCompletion onDone;
  };

  int initializeCalls = 0;
  std::vector<PendingLoad> loads;  // every load asked for, answered or not
  std::vector<std::shared_ptr<FakeInterstitialAd>> madeAds;

  static FakeAdvertisingService& Install() {
    auto fake = std::make_unique<FakeAdvertisingService>();
    FakeAdvertisingService& ref = *fake;
    engine::Engine::Current().InstallService<engine::AdvertisingService>(std::move(fake));
    return ref;
  }

  void Initialize(InitializationCompletion onDone) override {
    ++initializeCalls;
    engine::Engine::Current().PostToMainThread([onDone] { onDone(engine::AdInitializationStatus{true, "fake"}); });
  }
  void LoadInterstitialAd(const std::string& adUnitId, const engine::AdRequest&, LoadCompletion onDone) override {
    loads.push_back({adUnitId, std::move(onDone)});
  }

  /// Answers load `index` with a new ad (posted to the main thread); returns the ad.
  std::shared_ptr<FakeInterstitialAd> LoadSucceeds(std::size_t index) {
    auto ad = std::make_shared<FakeInterstitialAd>("ad" + std::to_string(madeAds.size() + 1));
    ad->self = ad;
    madeAds.push_back(ad);
    Answer(index, ad, std::nullopt);
    return ad;
  }
  void LoadFails(std::size_t index, engine::AdError error) { Answer(index, nullptr, std::move(error)); }
  /// Neither an ad nor an error.
  void LoadGivesNothing(std::size_t index) { Answer(index, nullptr, std::nullopt); }
  std::shared_ptr<FakeInterstitialAd> LastLoadSucceeds() { return LoadSucceeds(loads.size() - 1); }

 private:
  void Answer(std::size_t index, std::shared_ptr<engine::InterstitialAd> ad, std::optional<engine::AdError> error) {
    LoadCompletion onDone = std::move(loads.at(index).onDone);
    engine::Engine::Current().PostToMainThread([onDone, ad, error] { onDone(ad, error); });
  }
};

}  // namespace testsupport
