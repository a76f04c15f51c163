#pragma once
// CloudGameServices: the cloud game-services core, the anonymous sign-in and the
// cloud leaderboards, as one engine service. Every operation answers with a Task
// completed on the main thread; none blocks the frame. The app installs an
// implementation (the desktop one speaks to aimwell-server); without one, callers
// treat the services as failing.

#include <cstdint>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Result.h"
#include "engine/core/Task.h"

namespace engine {

/// The player's entry on a leaderboard, as the service computed it after an upload
/// or a lookup.
struct LeaderboardEntry {
  /// Place on the board counting from 0 for the first (players with an equal score
  /// share a place).
  std::int32_t rank = 0;
  /// The score the board keeps for the player (the best uploaded).
  double score = 0.0;
  /// Players on the board.
  std::int64_t players = 0;
};

class CloudGameServices : public EngineService {
 public:
  /// Readies the services; fails with an error when they cannot be used.
  virtual Task<Status> Initialize() = 0;
  /// A player identity is signed in.
  virtual bool IsSignedIn() const = 0;
  /// Signs in a new anonymous player identity; fails with an error otherwise.
  virtual Task<Status> SignInAnonymously() = 0;
  /// Uploads `score` to the board; the result is the player's entry afterwards.
  virtual Task<Result<LeaderboardEntry>> AddPlayerScore(const std::string& leaderboardId, double score) = 0;
  /// The player's entry; fails when the player has none or the service is unreachable.
  virtual Task<Result<LeaderboardEntry>> GetPlayerScore(const std::string& leaderboardId) = 0;
};

}  // namespace engine
