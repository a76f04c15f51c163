#pragma once
// AdManager: full-screen interstitial ads between training sessions, at most one per
// interval of real time (adIntervalMinutes) and none in the first interval after
// start-up. Before the advertising service starts, the player's consent is gathered
// through the consent service; only when it allows ad requests is the service
// initialised and the first interstitial loaded. One interstitial is held ready so
// a show at the end of a session never waits; after it is closed the next is loaded.
//
// Exactly one instance lives at a time ("Init" creates it): the first becomes
// `Instance` and survives every scene load; a later one destroys its object at once.
// The session manager calls ShowAdIfReady at the end of every session. The services'
// callbacks arrive on the main thread; they only log, replace the held ad and start
// a new load. Nothing here is stored: every launch starts a fresh interval.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"

namespace engine {
class InterstitialAd;
}

namespace aimwell {

class AdManager : public engine::Component {
 public:
  /// Seconds of real time since start-up (unscaled); replaceable for tests.
  using RealtimeClock = float (*)();

  /// The live instance; empty while no advertising component exists. Written only by
  /// the manager when it is created.
  static inline engine::Ref<AdManager> Instance;

  /// The least time between two interstitials, and before the first one, minutes.
  float adIntervalMinutes = 3.0f;
  /// Where real time since start-up is read from.
  RealtimeClock realtimeClock = &engine::Time::realtimeSinceStartup;

  /// Called at the end of every session: shows the held interstitial when the
  /// interval has passed and it can show; otherwise logs why and, after the
  /// interval, starts a load.
  void ShowAdIfReady();
  /// Destroys the held interstitial (if any) and loads a new one.
  void LoadInterstitialAd();
  /// The player changed the answer about ads (Privacy options): an Allow starts the
  /// advertising service at once when it was not started yet; a refusal drops the
  /// ad held. Without a consent service nothing happens.
  void OnConsentChanged();

  // Read-only views for diagnostics and tests.
  float nextAdTime() const { return _nextAdTime; }
  bool hasInterstitial() const { return _interstitialAd != nullptr; }
  const std::string& adUnitId() const { return _adUnitId; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void RequestConsentInfo();
  void InitializeAds();
  void RegisterEventHandlers(const std::shared_ptr<engine::InterstitialAd>& ad);
  void DestroyHeldAd();

  std::string _adUnitId;
  std::shared_ptr<engine::InterstitialAd> _interstitialAd;
  /// Earliest moment of the next show, seconds of real time since start-up.
  float _nextAdTime = 0.0f;

  engine::Subscription _closedSubscription;
  engine::Subscription _failedSubscription;
  bool _isDuplicate = false;
  bool _adsInitialized = false;  // consent allowed ads and the service was started
  bool _adsInitializing = false;
};

}  // namespace aimwell
