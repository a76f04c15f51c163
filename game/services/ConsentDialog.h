#pragma once
// The consent form as the desktop consent service shows it: a modal dialog over
// everything that says what the ads are and what is sent, with "Allow" and
// "Don't allow" side by side in the same size and look (refusing is as easy as
// agreeing), and a link to the privacy notice opened with Application::OpenURL.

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
    "Aimwell is free to play. After some training sessions, at most once every few minutes, it can show a "
    "full-screen ad for Aimwell's own modes and exercises, which you can close at once.\n"
    "To fetch an ad, the game asks Aimwell's ad server for one; the server sees the request and your network "
    "address, but nothing about you or your play. Nothing is fetched unless you allow it.\n"
    "You can change your answer at any time with Privacy options in the main menu.";
inline constexpr const char* CONSENT_ALLOW_CAPTION = "Allow";
inline constexpr const char* CONSENT_DENY_CAPTION = "Don't allow";
inline constexpr const char* CONSENT_PRIVACY_CAPTION = "Privacy notice";
/// The privacy notice the dialog links to.
inline constexpr const char* PRIVACY_URL = "https://aimwell.example.org/privacy";

/// Names of the dialog's objects, for tests and screenshots.
inline constexpr const char* CONSENT_DIALOG_NAME = "ConsentDialog";
inline constexpr const char* CONSENT_ALLOW_BUTTON = "AllowButton";
inline constexpr const char* CONSENT_DENY_BUTTON = "DontAllowButton";
inline constexpr const char* CONSENT_PRIVACY_BUTTON = "PrivacyLink";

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
