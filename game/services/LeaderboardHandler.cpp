#include "game/services/LeaderboardHandler.h"

#include "engine/storage/PlayerPrefs.h"
#include "game/session/RecordKeys.h"

namespace aimwell {

void LeaderboardHandler::ProcessScoreSubmission(bool) {}

bool LeaderboardHandler::HasCompletedAllModes() const {
  for (Gamedatamanager::TrainingMode mode : ALL_TRAINING_MODES)
    if (engine::PlayerPrefs::GetInt(HighScoreKey(mode), 0) <= 0) return false;
  return true;
}

engine::Task<std::string> LeaderboardHandler::GetPlayerRankText() {
  return engine::Task<std::string>::FromResult("Rank: NA");
}

}  // namespace aimwell
