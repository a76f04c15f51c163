#pragma once
// The start-up scene with fake online services installed first, so the leaderboard
// client's start-up meets them; helpers to store high scores and read the flags.

#include <array>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/services/LeaderboardHandler.h"
#include "game/services/ReviewRequester.h"
#include "game/session/RecordKeys.h"
#include "support/FakeOnlineServices.h"
#include "support/SessionFixture.h"

namespace testsupport {

class OnlineTest : public SessionTest {
 protected:
  OnlineTest() : fakes(engine) { engine::Log::SetMinimumLevel(engine::LogLevel::Info); }
  ~OnlineTest() override { engine::Log::SetMinimumLevel(engine::LogLevel::Warning); }

  /// Loads "Init" and lets the leaderboard's start-up finish.
  aimwell::LeaderboardHandler* StartOnline() {
    LoadInit();
    host.Step(4);
    return aimwell::LeaderboardHandler::Instance.get();
  }

  /// Stores the five modes' high scores (0: none), Flicking first.
  static void SetHighScores(const std::array<std::int32_t, 5>& scores) {
    for (std::size_t i = 0; i < scores.size(); ++i) {
      const auto mode = aimwell::ALL_TRAINING_MODES[i];
      if (scores[i] > 0)
        engine::PlayerPrefs::SetInt(aimwell::HighScoreKey(mode), scores[i]);
      else
        engine::PlayerPrefs::DeleteKey(aimwell::HighScoreKey(mode));
    }
  }
  static int Synced() { return engine::PlayerPrefs::GetInt(aimwell::LeaderboardHandler::SYNC_KEY, -1); }
  static int AnalyticsSent() { return engine::PlayerPrefs::GetInt(aimwell::LeaderboardHandler::ANALYTICS_KEY, 0); }

  /// The rank text, stepping frames until it arrives.
  std::string RankText() {
    engine::Task<std::string> task = aimwell::LeaderboardHandler::Instance->GetPlayerRankText();
    for (int i = 0; i < 100 && !task.IsCompleted(); ++i) host.Step();
    return task.IsCompleted() ? task.result() : "(no answer)";
  }

  FakeOnlineServices fakes;
};

}  // namespace testsupport
