#include <ctime>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/TimeStamp.h"
#include "engine/services/DesktopAds.h"
#include "engine/storage/PlayerPrefs.h"

namespace engine {
namespace {

// Error codes of the desktop consent service.
constexpr int ERROR_NOT_UPDATED = 1;
constexpr int ERROR_NO_FORM = 2;
constexpr int ERROR_FORM_OPEN = 3;

enum class StoredAnswer { None, Allow, DontAllow };

StoredAnswer ReadAnswer() {
  const std::string value = PlayerPrefs::GetString(CONSENT_ANSWER_KEY);
  if (value == CONSENT_ALLOW) return StoredAnswer::Allow;
  if (value == CONSENT_DONT_ALLOW) return StoredAnswer::DontAllow;
  return StoredAnswer::None;  // never answered, or a value this version does not know
}

class DesktopConsentService final : public ConsentService {
 public:
  explicit DesktopConsentService(std::unique_ptr<ConsentFormPresenter> presenter)
      : _presenter(std::move(presenter)), _alive(std::make_shared<bool>(true)) {}

  void RequestConsentInfoUpdate(const ConsentRequestParameters&, Completion onDone) override {
    // The answer is read from the store, which is in memory: nothing to wait for, but
    // the caller still hears back after its call has returned.
    _status = ReadAnswer() == StoredAnswer::None ? ConsentStatus::Required : ConsentStatus::Obtained;
    Post(std::move(onDone), std::nullopt);
  }

  void LoadAndShowConsentFormIfRequired(Completion onDone) override {
    if (_status == ConsentStatus::Unknown) {
      Post(std::move(onDone), ConsentError{ERROR_NOT_UPDATED, "The consent information was not updated"});
      return;
    }
    if (_status != ConsentStatus::Required) {
      Post(std::move(onDone), std::nullopt);
      return;
    }
    ShowForm(std::move(onDone));
  }

  void ShowPrivacyOptionsForm(Completion onDone) override { ShowForm(std::move(onDone)); }

  bool CanRequestAds() const override { return ReadAnswer() == StoredAnswer::Allow; }
  ConsentStatus status() const override { return _status; }

 private:
  void ShowForm(Completion onDone) {
    if (_formOpen) {
      Post(std::move(onDone), ConsentError{ERROR_FORM_OPEN, "The consent form is already shown"});
      return;
    }
    if (!_presenter) {
      Post(std::move(onDone), ConsentError{ERROR_NO_FORM, "No consent form can be shown"});
      return;
    }
    _formOpen = true;
    std::weak_ptr<bool> alive = _alive;
    auto done = std::make_shared<Completion>(std::move(onDone));
    const bool shown = _presenter->Show([this, alive, done](ConsentChoice choice) {
      if (alive.expired()) return;
      _formOpen = false;
      Store(choice);
      Post(std::move(*done), std::nullopt);
    });
    if (!shown) {
      _formOpen = false;
      Post(std::move(*done), ConsentError{ERROR_NO_FORM, "No consent form can be shown"});
    }
  }

  void Store(ConsentChoice choice) {
    if (choice == ConsentChoice::Unchanged) return;
    const std::string answer = choice == ConsentChoice::Allow ? CONSENT_ALLOW : CONSENT_DONT_ALLOW;
    const std::string date = ConsentDateNow();
    // Committed at once, off the frame: a crash right after the answer must not ask
    // again, and the click's frame must not wait for the disk.
    PlayerPrefs::Update(
        [answer, date](PrefsEdit& edit) {
          edit.SetString(CONSENT_ANSWER_KEY, answer);
          edit.SetString(CONSENT_DATE_KEY, date);
        },
        [](const Status& saved) {
          if (!saved) Log::Warning("Consent answer not saved: " + saved.error());
        });
    _status = ConsentStatus::Obtained;
    Log::Info(choice == ConsentChoice::Allow ? "Consent: ads allowed" : "Consent: ads not allowed");
  }

  void Post(Completion onDone, std::optional<ConsentError> error) {
    if (!onDone) return;
    std::weak_ptr<bool> alive = _alive;
    Engine::Current().PostToMainThread([alive, onDone = std::move(onDone), error = std::move(error)] {
      if (!alive.expired()) onDone(error);
    });
  }

  std::unique_ptr<ConsentFormPresenter> _presenter;
  ConsentStatus _status = ConsentStatus::Unknown;
  bool _formOpen = false;
  std::shared_ptr<bool> _alive;  // posted work runs only while the service lives
};

}  // namespace

std::string ConsentDateNow() { return UtcTimeStamp("%Y-%m-%dT%H:%M:%SZ"); }

std::unique_ptr<ConsentService> CreateDesktopConsentService(std::unique_ptr<ConsentFormPresenter> presenter) {
  return std::make_unique<DesktopConsentService>(std::move(presenter));
}

}  // namespace engine
