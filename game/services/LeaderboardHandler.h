#pragma once
// LeaderboardHandler: the client of the global leaderboard. For now an empty shell:
// `Instance` stays empty, so the session manager skips the submission step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace aimwell {

class LeaderboardHandler : public engine::Component {
 public:
  /// The live instance; empty while no client exists.
  static inline engine::Ref<LeaderboardHandler> Instance;

  /// Called at the end of every session with whether it set a new high score.
  void ProcessScoreSubmission(bool didGetNewHighScore);
};

}  // namespace aimwell
