// The web build's probe: the session's state and counters for the page's scripts (the
// browser suite in tests/web reads them as Module._aimwell_session_*), where a named
// button is on the page, the menu's notice line, the rating dialog and the ad. Read
// only, but for one control of the suite: aimwell_ads_advance_clock moves the ad
// manager's real-time clock ahead (its replaceable clock, as the native tests do), so
// the suite need not wait out the interval between ads.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/AdManager.h"
#include "game/services/InterstitialOverlay.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/Gamedatamanager.h"
#include "game/ui/MenuNotice.h"
#include "game/ui/RatingDialog.h"

using aimwell::AdManager;
using aimwell::Gamedatamanager;
using aimwell::LeaderboardHandler;

namespace {
std::string g_rankText;       // the last answer of aimwell_request_rank
std::string g_noticeText;     // the last answer of aimwell_menu_notice
float g_buttonCentre[2];      // the last answer of aimwell_button_centre
float g_adClockAhead = 0.0f;  // seconds the ad manager's clock runs ahead of real time

float AdClock() { return engine::Time::realtimeSinceStartup() + g_adClockAhead; }
}  // namespace

extern "C" {
/// -1 without a session manager, else its GameState (0 menu, 1 playing, 2 paused, 3 game over).
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_session_state() {
  const Gamedatamanager* m = Gamedatamanager::Instance.get();
  return m ? static_cast<std::int32_t>(m->CurrentState()) : -1;
}
/// The game's time scale: 0 while the session is paused (its settings open).
EMSCRIPTEN_KEEPALIVE float aimwell_time_scale() { return engine::Time::timeScale(); }
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_session_shots() {
  const Gamedatamanager* m = Gamedatamanager::Instance.get();
  return m ? m->TotalShots() : -1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_session_hits() {
  const Gamedatamanager* m = Gamedatamanager::Instance.get();
  return m ? m->TotalHits() : -1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_session_kills() {
  const Gamedatamanager* m = Gamedatamanager::Instance.get();
  return m ? m->TotalKills() : -1;
}
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_session_score() {
  const Gamedatamanager* m = Gamedatamanager::Instance.get();
  return m ? m->CurrentScore() : -1;
}
/// The stored history of `mode` (the store, as the statistics read it): its sessions
/// (at most Gamedatamanager::MAX_HISTORY_SESSIONS) and the newest one's score.
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_history_count(std::int32_t mode) {
  return static_cast<std::int32_t>(
      Gamedatamanager::LoadHistory(static_cast<Gamedatamanager::TrainingMode>(mode)).sessions.size());
}
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_history_last_score(std::int32_t mode) {
  const auto history = Gamedatamanager::LoadHistory(static_cast<Gamedatamanager::TrainingMode>(mode));
  return history.sessions.empty() ? -1 : history.sessions.back().score;
}
/// Asks the leaderboard client for the rank text the statistics show; the answer is
/// read with aimwell_rank_text ("" until it came).
EMSCRIPTEN_KEEPALIVE void aimwell_request_rank() {
  g_rankText.clear();
  if (!LeaderboardHandler::Instance) return;
  LeaderboardHandler::Instance->GetPlayerRankText().Then([](const std::string& text) { g_rankText = text; });
}
EMSCRIPTEN_KEEPALIVE const char* aimwell_rank_text() { return g_rankText.c_str(); }
/// Leaderboard uploads still waiting for their answer.
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_uploads_in_flight() {
  return LeaderboardHandler::Instance ? LeaderboardHandler::Instance->uploadsInFlight() : 0;
}
/// Where the active button `name` is, in the drawable's pixels from its bottom-left
/// corner (aimwell_button_x/_y); under the active object `root` when it is not empty.
/// 0 when there is no such button.
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_button_centre(const char* root, const char* name) {
  engine::GameObject* under = *root ? engine::GameObject::Find(root) : nullptr;
  if (*root && !under) return 0;
  const std::vector<engine::Button*> buttons =
      under ? under->GetComponentsInChildren<engine::Button>() : engine::FindObjectsOfType<engine::Button>();
  for (engine::Button* button : buttons) {
    if (button->gameObject()->name() != name || !button->gameObject()->activeInHierarchy()) continue;
    const auto* rect = button->gameObject()->GetComponent<engine::RectTransform>();
    if (!rect) return 0;
    engine::Vec2 corners[4];
    rect->GetScreenCorners(corners);
    g_buttonCentre[0] = (corners[0].x + corners[2].x) / 2.0f;
    g_buttonCentre[1] = (corners[0].y + corners[2].y) / 2.0f;
    return 1;
  }
  return 0;
}
EMSCRIPTEN_KEEPALIVE float aimwell_button_x() { return g_buttonCentre[0]; }
EMSCRIPTEN_KEEPALIVE float aimwell_button_y() { return g_buttonCentre[1]; }
/// The main menu's notice line as shown ("" while hidden or without a menu).
EMSCRIPTEN_KEEPALIVE const char* aimwell_menu_notice() {
  g_noticeText.clear();
  if (const aimwell::MenuNotice* notice = engine::FindObjectOfType<aimwell::MenuNotice>())
    if (const engine::Text* label = notice->label.get(); label && label->gameObject()->activeInHierarchy())
      g_noticeText = label->text;
  return g_noticeText.c_str();
}
/// The rating dialog: -1 while closed, else the stars chosen (0 before any).
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_rating_stars() {
  const auto* dialog = engine::FindObjectOfType<aimwell::RatingDialog>(true);
  return dialog && dialog->isOpen() ? dialog->stars() : -1;
}
/// The ad: -1 without the ad manager; else 1 while an interstitial is held ready, plus
/// 2 while one is drawn over the game.
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_ad_state() {
  const AdManager* ads = AdManager::Instance.get();
  if (!ads) return -1;
  return (ads->hasInterstitial() ? 1 : 0) + (engine::GameObject::Find(aimwell::INTERSTITIAL_NAME) ? 2 : 0);
}
/// The suite's one control: the ad manager's real-time clock runs `seconds` further
/// ahead of the engine's (the interval between ads is unchanged). 0 without the manager.
EMSCRIPTEN_KEEPALIVE std::int32_t aimwell_ads_advance_clock(float seconds) {
  AdManager* ads = AdManager::Instance.get();
  if (!ads) return 0;
  g_adClockAhead += seconds;
  ads->realtimeClock = &AdClock;
  return 1;
}
}
