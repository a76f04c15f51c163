// The web build's probe: the session's state and counters for the page's scripts (the
// browser suite in tests/web reads them as Module._aimwell_session_*). Read only.

#include <emscripten.h>

#include <cstdint>
#include <string>

#include "engine/core/Time.h"
#include "game/services/LeaderboardHandler.h"
#include "game/session/Gamedatamanager.h"

using aimwell::Gamedatamanager;
using aimwell::LeaderboardHandler;

namespace {
std::string g_rankText;  // the last answer of aimwell_request_rank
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
}
