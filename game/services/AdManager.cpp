/*
 * Runs a chain of callbacks: the consent update leads to the consent form, then to starting the ad
 * service, then to the first load. From there a closed ad, or one that failed to show, triggers
 * the next load, and ShowAdIfReady starts one when nothing can be shown. Callbacks may arrive
 * after this component is gone, so they hold a reference and test it first. The held ad and its
 * two subscriptions are replaced together, which keeps an old ad's events from acting on a new
 * one.
 */
#include "game/services/AdManager.h"

#include <optional>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SingleInstance.h"
#include "engine/services/Advertising.h"
#include "engine/services/Consent.h"
#include "game/services/AdUnit.h"
#include "game/ui/NumberFormat.h"

namespace aimwell {
namespace {

// Looked up on each use and null when the run has no such service, so callers check the result.
engine::ConsentService* Consent() { return engine::Engine::Current().FindService<engine::ConsentService>(); }
engine::AdvertisingService* Ads() { return engine::Engine::Current().FindService<engine::AdvertisingService>(); }

}  // namespace

void AdManager::Awake() {
  if (!engine::ClaimSingleInstance(Instance, this)) {
    // The flag makes Start and OnDestroy do nothing for a duplicate, which would otherwise ask for
    // consent a second time.
    _isDuplicate = true;
    return;
  }
  _adUnitId = InterstitialAdUnitId();
}

void AdManager::Start() {
  if (_isDuplicate) return;
  // With the default 3 minutes, a start at 2 s puts the first possible show at 182 s.
  _nextAdTime = realtimeClock() + adIntervalMinutes * 60.0f;
  RequestConsentInfo();
}

void AdManager::OnDestroy() {
  if (_isDuplicate) return;
  DestroyHeldAd();
}

void AdManager::RequestConsentInfo() {
  engine::ConsentService* consent = Consent();
  if (consent == nullptr) {
    // A run without a player to ask (headless, scripted): no ads at all.
    engine::Log::Info("Ads are off: no consent service in this run");
    return;
  }
  engine::Ref<AdManager> self = this;
  consent->RequestConsentInfoUpdate(
      engine::ConsentRequestParameters{.tagForUnderAgeOfConsent = false},
      [self](const std::optional<engine::ConsentError>& error) {
        if (!self) return;
        if (error) {
          engine::Log::Error("Consent Error: " + engine::ToString(*error));
          return;
        }
        // Fetched again instead of captured, since the service may have gone while the update was
        // running.
        engine::ConsentService* service = Consent();
        if (service == nullptr) return;
        service->LoadAndShowConsentFormIfRequired([self](const std::optional<engine::ConsentError>& formError) {
          if (!self) return;
          if (formError) {
            engine::Log::Error("Consent Form Error: " + engine::ToString(*formError));
            return;
          }
          const engine::ConsentService* answered = Consent();
          // Finishing the form is not consent in itself; the service is asked whether ads may be
          // requested.
          if (answered != nullptr && answered->CanRequestAds()) self->InitializeAds();
        });
      });
}

void AdManager::InitializeAds() {
  engine::AdvertisingService* ads = Ads();
  if (ads == nullptr) {
    engine::Log::Error("Ad failed to load: no advertising service");
    return;
  }
  engine::Ref<AdManager> self = this;
  // Set before the call, so a consent change during start-up does not initialise the service
  // twice.
  _adsInitializing = true;
  ads->Initialize([self](const engine::AdInitializationStatus&) {
    if (!self) return;
    self->_adsInitializing = false;
    self->_adsInitialized = true;
    engine::Log::Info("Ads Initialized");
    self->LoadInterstitialAd();
  });
}

void AdManager::OnConsentChanged() {
  const engine::ConsentService* consent = Consent();
  if (consent == nullptr) return;
  if (!consent->CanRequestAds()) {
    DestroyHeldAd();
    return;
  }
  // Both flags are needed: one covers a service already running, the other a start still waiting
  // for its callback.
  if (!_adsInitialized && !_adsInitializing) InitializeAds();
}

void AdManager::DestroyHeldAd() {
  // Subscriptions go first, so destroying the ad cannot call back into this manager and start
  // another load. With no ad held, this does nothing.
  _closedSubscription.Reset();
  _failedSubscription.Reset();
  if (_interstitialAd) {
    _interstitialAd->Destroy();
    _interstitialAd.reset();
  }
}

void AdManager::LoadInterstitialAd() {
  DestroyHeldAd();
  engine::AdvertisingService* ads = Ads();
  if (ads == nullptr) {
    engine::Log::Error("Ad failed to load: no advertising service");
    return;
  }
  engine::Ref<AdManager> self = this;
  ads->LoadInterstitialAd(
      _adUnitId, engine::AdRequest{},
      [self](std::shared_ptr<engine::InterstitialAd> ad, const std::optional<engine::AdError>& error) {
        if (!self) {
          // The manager no longer exists to own the ad, so it is destroyed here.
          if (ad) ad->Destroy();
          return;
        }
        // A missing ad counts as a failure even without an error. No retry is started here; the
        // next comes from ShowAdIfReady once the interval has passed.
        if (error || !ad) {
          engine::Log::Error("Ad failed to load: " + (error ? engine::ToString(*error) : std::string()));
          if (ad) ad->Destroy();
          return;
        }
        // Loads may overlap (each session end after the interval asks for one while
        // none is ready): the newest ad replaces the one held.
        self->DestroyHeldAd();
        self->_interstitialAd = std::move(ad);
        self->RegisterEventHandlers(self->_interstitialAd);
      });
}

void AdManager::RegisterEventHandlers(const std::shared_ptr<engine::InterstitialAd>& ad) {
  engine::Ref<AdManager> self = this;
  _closedSubscription = ad->OnAdFullScreenContentClosed.Subscribe([self] {
    if (!self) return;
    engine::Log::Info("Ad Closed. Loading next...");
    self->LoadInterstitialAd();
  });
  // An ad that could not be shown is of no further use, so it is replaced just like a closed one.
  _failedSubscription = ad->OnAdFullScreenContentFailed.Subscribe([self](const engine::AdError&) {
    if (self) self->LoadInterstitialAd();
  });
}

void AdManager::ShowAdIfReady() {
  const float now = realtimeClock();
  if (now < _nextAdTime) {
    engine::Log::Info("Ad cooldown. Next ad in " + FormatF1(_nextAdTime - now) + " seconds.");
    return;
  }
  if (!_interstitialAd || !_interstitialAd->CanShowAd()) {
    engine::Log::Warning("Ad timer passed, but Ad was not loaded yet.");
    // The show time stays as it was, so the next session end tries again without waiting another
    // interval.
    LoadInterstitialAd();
    return;
  }
  _interstitialAd->Show();
  // Counted from this show, not from the earlier deadline: a show at 200 s allows the next at 380
  // s.
  _nextAdTime = now + adIntervalMinutes * 60.0f;
}

}  // namespace aimwell
