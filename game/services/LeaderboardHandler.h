#pragma once
// LeaderboardHandler: the client of the global leaderboard. For now a shell: nothing
// creates one, so `Instance` stays empty and its users take their no-client paths
// (the session manager skips the submission, the statistics screen keeps
// "Loading..." and logs an error). The rank operations are virtual so that tests
// can stand in for the online service behind them.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Task.h"

namespace aimwell {

class LeaderboardHandler : public engine::Component {
 public:
  /// The live instance; empty while no client exists.
  static inline engine::Ref<LeaderboardHandler> Instance;

  /// Called at the end of every session with whether it set a new high score.
  void ProcessScoreSubmission(bool didGetNewHighScore);
  /// Every training mode has a stored high score above 0.
  virtual bool HasCompletedAllModes() const;
  /// The player's rank as shown: "Rank: {0}", "Rank: Unranked" or "Rank: NA". Until
  /// the online client exists it is "Rank: NA" at once.
  virtual engine::Task<std::string> GetPlayerRankText();
};

}  // namespace aimwell
