#pragma once
// ReplayDriver: plays a recorded session back in the running game, the way the
// autoplay driver plays one: choose the mode (the game scene loads), wait until the
// scene is up, put the player into the recorded start state, start the session with
// the recorded seed at the recorded game time, then before every frame hand the
// frame its recorded presses and tell the host the frame time to run it with. The
// session manager compares the end with the recorded result (a difference is a
// determinism fault, logged). Records, the leaderboard and the ads are left alone.

#include <cstddef>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/replay/ReplayData.h"

namespace engine {
class GameObject;
}

namespace aimwell {

/// The input actions a replay's presses come in on (bound only during a replay).
inline constexpr const char* REPLAY_FIRE_ACTION = "ReplayFire";
inline constexpr const char* REPLAY_ADS_ACTION = "ReplayAds";

class ReplayDriver {
 public:
  enum class Phase { SelectMode, WaitForScene, Playing, Finished, Failed };

  explicit ReplayDriver(SessionReplayData replay);
  ~ReplayDriver();
  ReplayDriver(const ReplayDriver&) = delete;
  ReplayDriver& operator=(const ReplayDriver&) = delete;

  /// Advances the playback; call before each engine frame.
  void Tick();
  /// The time the next frame must run with, seconds (the recorded one while playing).
  float NextFrameTime(float otherwise) const;

  Phase phase() const { return _phase; }
  bool finished() const { return _phase == Phase::Finished || _phase == Phase::Failed; }
  const std::string& error() const { return _error; }
  /// Once finished: whether the replay ended as the session did.
  bool matched() const { return _matched; }
  const ReplayResult& result() const { return _result; }
  const SessionReplayData& replay() const { return _replay; }
  /// Frames played so far and in all.
  std::size_t framesPlayed() const;
  std::size_t frameCount() const { return _replay.frames.size(); }

 private:
  void Fail(std::string message);
  void FeedEvents(std::size_t frame);

  SessionReplayData _replay;
  Phase _phase = Phase::SelectMode;
  std::string _error;
  int _waitFrames = 0;
  bool _sceneSeen = false;
  std::size_t _nextEvent = 0;
  bool _matched = false;
  ReplayResult _result;
  engine::Ref<engine::GameObject> _input;  // the object that binds the replay's actions
};

}  // namespace aimwell
