#pragma once
// The consent form as the desktop consent service shows it: a modal dialog over
// everything that says what the ads are and what is sent, with "Allow" and
// "Don't allow" side by side in the same size and look (refusing is as easy as
// agreeing), and a link to the privacy notice the game ships (PrivacyNotice.h). Opened again (Privacy options) once
// answered, it says what the answer is now, marks that button, and offers Cancel (Escape too), which keeps it.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/DesktopAds.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace aimwell {

inline constexpr const char* CONSENT_TITLE = "Ads between sessions";
inline constexpr const char* CONSENT_BODY =
    "Between some training sessions, at most once every few minutes, Aimwell can show a full-screen ad for "
    "its own modes and exercises. You can close it at once.\n\n"
    "To get an ad, the game asks Aimwell's ad server for one. The server sees that request and your network "
    "address, nothing about you or your play. Nothing is asked for unless you allow it.\n\n"
    "Change your answer at any time with Privacy options in the main menu.";
inline constexpr const char* CONSENT_ALLOW_CAPTION = "Allow";
inline constexpr const char* CONSENT_DENY_CAPTION = "Don't allow";
inline constexpr const char* CONSENT_PRIVACY_CAPTION = "Privacy notice";
inline constexpr const char* CONSENT_CANCEL_CAPTION = "Cancel";
inline constexpr const char* CONSENT_NOW_ALLOWED = "Your answer now: ads allowed.";
inline constexpr const char* CONSENT_NOW_NOT_ALLOWED = "Your answer now: ads not allowed.";

/// Names of the dialog's objects, for tests and screenshots.
inline constexpr const char* CONSENT_DIALOG_NAME = "ConsentDialog";
inline constexpr const char* CONSENT_ALLOW_BUTTON = "AllowButton";
inline constexpr const char* CONSENT_DENY_BUTTON = "DontAllowButton";
inline constexpr const char* CONSENT_PRIVACY_BUTTON = "PrivacyLink";
inline constexpr const char* CONSENT_CANCEL_BUTTON = "CancelButton";
inline constexpr const char* CONSENT_CURRENT_TEXT = "CurrentAnswer";

class ConsentDialog final : public engine::ConsentFormPresenter {
 public:
  ~ConsentDialog() override;
  bool Show(std::function<void(engine::ConsentChoice)> onAnswer) override;

 private:
  void Answer(engine::ConsentChoice choice);

  engine::Ref<engine::GameObject> _root;
  std::function<void(engine::ConsentChoice)> _onAnswer;
};

}  // namespace aimwell
