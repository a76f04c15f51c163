#pragma once
// The desktop's consent and advertising services. The services own the rules (what
// was answered, when a form is needed, loading house ads from aimwell-server in the
// background, the ad's life); what the player sees is drawn by presenters the game
// hands in, so the dialogs wear the game's look.
//
// Consent: the answer ("Allow" or "DontAllow") and the UTC date it was given are
// kept in the preference store under CONSENT_ANSWER_KEY and CONSENT_DATE_KEY. A
// form is required while no valid answer is stored; ads may be requested only after
// "Allow".
//
// Advertising: GET /v1/ads/interstitial?unit=ID on the configured server, through
// the online services' one HTTP worker thread. A load fails with an error when the
// service was not initialised, when the consent service does not allow ad requests,
// when no server is configured, when the server is unreachable or answers anything
// but one valid creative (204: nothing to show).

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Result.h"
#include "engine/math/Math.h"
#include "engine/services/Advertising.h"
#include "engine/services/Consent.h"

namespace engine {

class OnlineServer;

inline constexpr const char* CONSENT_ANSWER_KEY = "Consent_AdsAnswer";
inline constexpr const char* CONSENT_DATE_KEY = "Consent_AdsDate";
inline constexpr const char* CONSENT_ALLOW = "Allow";
inline constexpr const char* CONSENT_DONT_ALLOW = "DontAllow";

/// The player's answer; Unchanged closes a reopened form (Cancel, Escape) and keeps
/// the stored answer and its date as they were.
enum class ConsentChoice { Allow, DontAllow, Unchanged };

/// Draws the consent form.
class ConsentFormPresenter {
 public:
  virtual ~ConsentFormPresenter() = default;
  /// Shows the form; `onAnswer` is called once, on the main thread, when the player
  /// has chosen. False when no form can be shown now.
  virtual bool Show(std::function<void(ConsentChoice)> onAnswer) = 0;
};

/// One house ad, as the server hands it out.
struct AdCreative {
  std::string id;
  std::string title;
  std::string body;
  Color color;
  std::string url;  // opened when the player clicks the ad; may be empty
};

/// Draws an interstitial over the game.
class InterstitialPresenter {
 public:
  virtual ~InterstitialPresenter() = default;
  /// Shows `creative` full-screen; `onClosed` is called once, on the main thread, when
  /// the player closes it. False when it cannot be shown now.
  virtual bool Show(const AdCreative& creative, std::function<void()> onClosed) = 0;
  /// Takes the shown ad off the screen without calling its `onClosed`.
  virtual void Hide() = 0;
};

/// The UTC date and time as "YYYY-MM-DDTHH:MM:SSZ", stored beside the answer.
std::string ConsentDateNow();

std::unique_ptr<ConsentService> CreateDesktopConsentService(std::unique_ptr<ConsentFormPresenter> presenter);

/// Loads through `server`'s shared HTTP worker; `server` outlives the service (install
/// it first: services go newest first).
std::unique_ptr<AdvertisingService> CreateDesktopAdvertisingService(OnlineServer& server,
                                                                    std::unique_ptr<InterstitialPresenter> presenter);

/// Parses the server's creative {"id","title","body","color":"#RRGGBB","url"}; an
/// error says what is wrong with it.
Result<AdCreative> ParseAdCreative(std::string_view json);

}  // namespace engine
