#pragma once
// The advertising service: initialising it, loading interstitial ads for an ad unit,
// and the loaded interstitials (show full-screen, closed / failed events, destroy).
// An engine service that the application installs (the desktop one fetches house
// ads from aimwell-server and shows them as an in-game overlay); tests install a
// fake. Every callback and event runs on the main thread, after the call that
// started it has returned.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"

namespace engine {

/// Why loading or showing an ad failed.
struct AdError {
  int code = 0;
  std::string message;
};
/// The error's text form: "<message> (code <code>)".
std::string ToString(const AdError& error);

/// Settings of one ad request; a default one asks for any ad.
struct AdRequest {};

/// Handed to the initialisation callback; what the adapters said.
struct AdInitializationStatus {
  bool ready = false;
  std::string description;
};

/// A loaded interstitial ad, held by whoever asked for it until destroyed.
class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  /// True when this ad is loaded and may be shown now.
  virtual bool CanShowAd() const = 0;
  /// Shows the ad full-screen over the game. When it cannot be shown,
  /// OnAdFullScreenContentFailed is raised instead.
  virtual void Show() = 0;
  /// Releases the ad (taking it off the screen when shown); it never shows again.
  virtual void Destroy() = 0;

  /// The player closed the shown ad.
  Event<> OnAdFullScreenContentClosed;
  /// The ad could not be shown.
  Event<const AdError&> OnAdFullScreenContentFailed;
};

class AdvertisingService : public EngineService {
 public:
  using InitializationCompletion = std::function<void(const AdInitializationStatus&)>;
  /// Called once: with the loaded ad and no error, with an error, or (the service
  /// had nothing) with neither.
  using LoadCompletion = std::function<void(std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>& error)>;

  /// Starts the service; calls back once when it is initialised.
  virtual void Initialize(InitializationCompletion onDone) = 0;
  /// Loads an interstitial for `adUnitId` in the background; calls back once.
  virtual void LoadInterstitialAd(const std::string& adUnitId, const AdRequest& request, LoadCompletion onDone) = 0;
};

}  // namespace engine
