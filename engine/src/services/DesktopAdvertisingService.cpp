/*
 * Loads interstitial ads from the online server and shows them through a presenter. A load passes
 * the initialisation, consent and server checks, then sends a request whose answer becomes an ad
 * object or an error. The service and its ads share one AdContext: the service owns it and the ads
 * hold it weakly, so an ad that outlives the service can no longer be shown. The context also
 * keeps two ads from being on screen at once. Initialize has to be called before a load, and
 * completions are dropped once the service is gone.
 */
#include <any>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/HttpWorker.h"
#include "engine/services/OnlineServer.h"
#include "online/Routes.h"

namespace engine {
namespace {

// Error codes of the desktop advertising service.
constexpr int ERROR_NOT_INITIALIZED = 1;
constexpr int ERROR_NO_CONSENT = 2;
constexpr int ERROR_NO_SERVER = 3;
constexpr int ERROR_NETWORK = 4;
constexpr int ERROR_NO_FILL = 5;
constexpr int ERROR_BAD_ANSWER = 6;
constexpr int ERROR_NOT_READY = 7;
constexpr int ERROR_PRESENTER = 8;

// A missing consent service counts as a refusal. Both loading and showing ask this, so an answer
// changed between the two still takes effect.
bool ConsentAllowsAds() {
  const ConsentService* consent = Engine::Current().FindService<ConsentService>();
  return consent != nullptr && consent->CanRequestAds();
}

/// Shared by the service and its ads: the presenter and whether the service lives.
struct AdContext {
  std::unique_ptr<InterstitialPresenter> presenter;
  // Set by Show and cleared on close or removal. It is only tested against null, never
  // dereferenced, so it does not keep the ad alive.
  const void* shownBy = nullptr;  // the ad on screen, if any
};

// An ad must be owned by a shared_ptr, as LoadInterstitialAd creates it: the callbacks find it
// through weak_from_this, which is empty otherwise, and its events would then be lost silently.
class DesktopInterstitialAd final : public InterstitialAd, public std::enable_shared_from_this<DesktopInterstitialAd> {
 public:
  DesktopInterstitialAd(AdCreative creative, std::weak_ptr<AdContext> context)
      : _creative(std::move(creative)), _context(std::move(context)) {}
  ~DesktopInterstitialAd() override { TakeOffScreen(); }

  bool CanShowAd() const override {
    const std::shared_ptr<AdContext> context = _context.lock();
    return context && context->presenter && !_used && ConsentAllowsAds() && context->shownBy == nullptr;
  }

  void Show() override {
    if (!CanShowAd()) {
      Fail(AdError{ERROR_NOT_READY, _used ? "The ad was already shown or destroyed" : "The ad cannot be shown now"});
      return;
    }
    const std::shared_ptr<AdContext> context = _context.lock();
    // Set before the presenter is asked, so an ad that could not be drawn is spent too, and a
    // second Show fails with ERROR_NOT_READY.
    _used = true;
    // The callback holds the ad weakly: a presenter that keeps the callback does not keep the ad
    // alive.
    std::weak_ptr<DesktopInterstitialAd> self = weak_from_this();
    const bool shown = context->presenter->Show(_creative, [self] {
      const std::shared_ptr<DesktopInterstitialAd> ad = self.lock();
      // An ad that was already taken off the screen, by Destroy for example, ignores a late close.
      if (!ad || !ad->_onScreen) return;
      ad->_onScreen = false;
      if (const std::shared_ptr<AdContext> c = ad->_context.lock()) c->shownBy = nullptr;
      // The screen state is released first and the event posted, so a handler that shows the next
      // ad finds shownBy already null. The ad is locked again because it may be gone by the time
      // the posted work runs.
      Engine::Current().PostToMainThread([self] {
        if (const std::shared_ptr<DesktopInterstitialAd> a = self.lock()) a->OnAdFullScreenContentClosed.Raise();
      });
    });
    if (!shown) {
      Fail(AdError{ERROR_PRESENTER, "The ad could not be drawn"});
      return;
    }
    _onScreen = true;
    context->shownBy = this;
  }

  // Marks the ad as used even if it was never shown, so it cannot be shown afterwards.
  void Destroy() override {
    _used = true;
    TakeOffScreen();
  }

 private:
  void TakeOffScreen() {
    if (!_onScreen) return;
    // Cleared before Hide: if the presenter runs the close callback from inside Hide, that
    // callback returns early and no closed event is raised.
    _onScreen = false;
    if (const std::shared_ptr<AdContext> context = _context.lock()) {
      if (context->presenter) context->presenter->Hide();
      context->shownBy = nullptr;
    }
  }

  // Posted rather than raised directly, so that the handler does not run inside the caller's Show.
  void Fail(AdError error) {
    std::weak_ptr<DesktopInterstitialAd> self = weak_from_this();
    Engine::Current().PostToMainThread([self, error = std::move(error)] {
      if (const std::shared_ptr<DesktopInterstitialAd> ad = self.lock()) ad->OnAdFullScreenContentFailed.Raise(error);
    });
  }

  AdCreative _creative;
  std::weak_ptr<AdContext> _context;
  bool _used = false;  // shown once or destroyed: an interstitial is good for one show
  bool _onScreen = false;
};

class DesktopAdvertisingService final : public AdvertisingService {
 public:
  DesktopAdvertisingService(OnlineServer& server, std::unique_ptr<InterstitialPresenter> presenter)
      : _context(std::make_shared<AdContext>()), _http(server.worker()) {
    _context->presenter = std::move(presenter);
  }

  void Initialize(InitializationCompletion onDone) override {
    // Takes effect at once: a load may follow without waiting for onDone.
    _initialized = true;
    // The first field is true even without a server; that case shows only in the description here,
    // and later as ERROR_NO_SERVER from a load.
    AdInitializationStatus status{true, _http ? "house ads from " + _http->options().baseUrl : "no ad server"};
    std::weak_ptr<AdContext> alive = _context;
    Engine::Current().PostToMainThread([alive, onDone = std::move(onDone), status = std::move(status)] {
      if (!alive.expired() && onDone) onDone(status);
    });
  }

  void LoadInterstitialAd(const std::string& adUnitId, const AdRequest&, LoadCompletion onDone) override {
    if (!_initialized)
      return Fail(std::move(onDone), {ERROR_NOT_INITIALIZED, "The advertising service was not initialised"});
    if (!ConsentAllowsAds())
      return Fail(std::move(onDone), {ERROR_NO_CONSENT, "The player's consent does not allow ad requests"});
    if (!_http) return Fail(std::move(onDone), {ERROR_NO_SERVER, NO_SERVER_MESSAGE});

    // The answer can arrive after the service is destroyed, so the callback captures this weak
    // pointer and not the service itself.
    std::weak_ptr<AdContext> context = _context;
    _http
        ->Send(HttpRequest{.method = "GET",
                           .path = aimwell::online::InterstitialPath(adUnitId),
                           .body = {},
                           .bearerToken = {},
                           .decode = [](const std::string& body) { return std::any(ParseAdCreative(body)); }})
        .Then([context, onDone = std::move(onDone)](HttpResponse response) {
          if (context.expired() || !onDone) return;
          if (!response.Answered())
            return onDone(nullptr, AdError{ERROR_NETWORK, "Ad server unreachable: " + response.Describe()});
          // Tested before the general check below, which would otherwise report "no ad" as a bad
          // answer.
          if (response.status == 204) return onDone(nullptr, AdError{ERROR_NO_FILL, "No ad to show"});
          if (response.status != 200)
            return onDone(nullptr, AdError{ERROR_BAD_ANSWER, "Ad server answered " + response.Describe()});
          Result<AdCreative> creative = TakeDecoded<Result<AdCreative>>(response, ParseAdCreative);
          if (!creative)
            return onDone(nullptr, AdError{ERROR_BAD_ANSWER, "Bad ad from the server: " + creative.error()});
          onDone(std::make_shared<DesktopInterstitialAd>(std::move(creative.value()), context), std::nullopt);
        });
  }

 private:
  void Fail(LoadCompletion onDone, AdError error) {
    std::weak_ptr<AdContext> alive = _context;
    Engine::Current().PostToMainThread([alive, onDone = std::move(onDone), error = std::move(error)] {
      if (!alive.expired() && onDone) onDone(nullptr, error);
    });
  }

  // The one lasting strong reference: when the service goes, the weak pointers expire, and that is
  // how posted work and ads notice.
  std::shared_ptr<AdContext> _context;
  HttpWorker* _http;  // the online server's shared worker (it outlives this service); null without a server
  bool _initialized = false;
};

}  // namespace

std::unique_ptr<AdvertisingService> CreateDesktopAdvertisingService(OnlineServer& server,
                                                                    std::unique_ptr<InterstitialPresenter> presenter) {
  return std::make_unique<DesktopAdvertisingService>(server, std::move(presenter));
}

}  // namespace engine
