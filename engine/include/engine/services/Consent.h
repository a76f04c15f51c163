#pragma once
// The consent service for advertising: whether the player has to be asked, the form
// that asks, and whether the answer lets ads be requested. An engine service that the
// application installs (the desktop one keeps the answer in the preference store and
// asks with an in-game dialog); tests install a fake. Every callback runs on the
// main thread, after the call that started it has returned.

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

/// Why a consent operation failed.
struct ConsentError {
  int code = 0;
  std::string message;
};
/// The error's text form: "<message> (code <code>)".
std::string ToString(const ConsentError& error);

struct ConsentRequestParameters {
  /// The player is treated as under the age of consent (ads limited accordingly).
  bool tagForUnderAgeOfConsent = false;
};

enum class ConsentStatus {
  Unknown,      // the consent information was not updated yet
  NotRequired,  // no form is needed here
  Required,     // the player has to answer the form
  Obtained,     // the player has answered
};

class ConsentService : public EngineService {
 public:
  /// Called once, with an error or with none.
  using Completion = std::function<void(const std::optional<ConsentError>&)>;

  /// Updates what is known about the player's consent (and whether a form is
  /// required); calls back once.
  virtual void RequestConsentInfoUpdate(const ConsentRequestParameters& parameters, Completion onDone) = 0;
  /// Shows the form when one is required and calls back once it was dismissed, or at
  /// once when none is required. Fails when the consent information was not updated.
  virtual void LoadAndShowConsentFormIfRequired(Completion onDone) = 0;
  /// Shows the form again whatever was answered, so the player can change the answer
  /// (the "Privacy options" entry); calls back once it was dismissed.
  virtual void ShowPrivacyOptionsForm(Completion onDone) = 0;
  /// True when the gathered consent allows ads to be requested.
  virtual bool CanRequestAds() const = 0;
  virtual ConsentStatus status() const = 0;
};

}  // namespace engine
