/*
 * Connects the engine's desktop consent and advertising services to the game's own dialogs. The
 * install step has to run first: reopening the form looks the consent service up on the current
 * engine and does nothing if there is none. A changed answer is then passed on to AdManager.
 */
#include "game/services/DesktopAdServices.h"

#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/services/DesktopAds.h"
#include "engine/services/HttpWorker.h"
#include "engine/services/OnlineServer.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/AdManager.h"
#include "game/services/ConsentDialog.h"
#include "game/services/InterstitialOverlay.h"

namespace aimwell {

void InstallDesktopAdServices(engine::Engine& engine) {
  engine::OnlineServer* server = engine.FindService<engine::OnlineServer>();
  // A server that is already installed is kept. One must exist before the advertising service is
  // created below, which takes it by reference.
  if (server == nullptr)
    server = &engine.InstallService(std::make_unique<engine::OnlineServer>(engine::ResolveServerUrl("")));
  engine.InstallService<engine::ConsentService>(engine::CreateDesktopConsentService(std::make_unique<ConsentDialog>()));
  engine.InstallService<engine::AdvertisingService>(
      engine::CreateDesktopAdvertisingService(*server, std::make_unique<InterstitialOverlay>()));
}

// Only the two known values count; a missing or different string reads as not answered.
bool ConsentAnswered() {
  const std::string answer = engine::PlayerPrefs::GetString(engine::CONSENT_ANSWER_KEY);
  return answer == engine::CONSENT_ALLOW || answer == engine::CONSENT_DONT_ALLOW;
}

void ShowPrivacyOptions() {
  if (!engine::Engine::Exists()) return;
  engine::ConsentService* consent = engine::Engine::Current().FindService<engine::ConsentService>();
  if (consent == nullptr) return;
  consent->ShowPrivacyOptionsForm([](const std::optional<engine::ConsentError>& error) {
    if (error) {
      engine::Log::Warning("Privacy options: " + engine::ToString(*error));
      return;
    }
    // The new answer counts at once, in this run.
    if (AdManager::Instance) AdManager::Instance->OnConsentChanged();
  });
}

}  // namespace aimwell
