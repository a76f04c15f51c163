#pragma once
// The interstitial as the desktop advertising service shows it: a full-screen layer
// over the game (and the results under it) with a card in the creative's colour, its
// title and body, an "Open" button for its link and "Close". Links of the game
// itself ("aimwell://mode/<Mode>", "aimwell://eyetraining") close the ad onto the
// results, which then offer the link as a button (the session just played is never
// skipped); any other link is opened with Application::OpenURL.

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/services/DesktopAds.h"

namespace engine {
class GameObject;
}

namespace aimwell {

inline constexpr const char* INTERSTITIAL_NAME = "Interstitial";
inline constexpr const char* INTERSTITIAL_CLOSE_BUTTON = "CloseButton";
inline constexpr const char* INTERSTITIAL_OPEN_BUTTON = "OpenButton";
inline constexpr const char* INTERSTITIAL_BADGE = "Ad";

/// Follows an ad's link: in-game links load their scene, others open outside.
void FollowAdLink(const std::string& url);
/// The results' button caption for an in-game link ("Try Tracking", "Eye training").
std::string AdLinkCaption(const std::string& url);

class InterstitialOverlay final : public engine::InterstitialPresenter {
 public:
  ~InterstitialOverlay() override;
  bool Show(const engine::AdCreative& creative, std::function<void()> onClosed) override;
  void Hide() override;

 private:
  void Close();

  engine::Ref<engine::GameObject> _root;
  std::function<void()> _onClosed;
};

}  // namespace aimwell
