#include "game/services/LeaderboardHandler.h"

namespace aimwell {

void LeaderboardHandler::ProcessScoreSubmission(bool) {}

}  // namespace aimwell
