#pragma once
// AutoplayDriver: runs one whole training session with the simulated player, the way
// a person would go through it: choose the mode (the session manager loads the game
// scene), wait until the scene is up, press the start button, play until the
// countdown ends. The records are stored by the session's own end, as in a played
// session.
//
// The host calls Tick() once before every frame (the headless runner and the window
// run alike) and stops when finished(). Nothing here blocks or allocates once the
// session is running.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "game/session/TrainingMode.h"

namespace aimwell {

class Gamedatamanager;

class AutoPlayer;

struct AutoplayConfig {
  TrainingMode mode = TrainingMode::Flicking;
  float skill = 0.8f;
  /// Replaces the manager's defaultGameDuration for this run, seconds.
  std::optional<float> sessionSeconds;
};

struct AutoplayResult {
  std::string mode;        // the mode's name
  std::int32_t score = 0;  // final score, after the accuracy scaling
  std::int32_t kills = 0;
  std::int32_t shots = 0;
  std::int32_t hits = 0;
  float accuracy = 0.0f;    // percent
  long long frames = 0;     // frames stepped while the session was playing
  double simSeconds = 0.0;  // game time from the start to the end of the session
};

class AutoplayDriver {
 public:
  enum class Phase { SelectMode, WaitForScene, Playing, Finished, Failed };

  explicit AutoplayDriver(AutoplayConfig config);

  /// Advances the run; call before each engine frame.
  void Tick();

  Phase phase() const { return _phase; }
  bool finished() const { return _phase == Phase::Finished || _phase == Phase::Failed; }
  /// Why the run failed (Phase::Failed), else empty.
  const std::string& error() const { return _error; }
  /// The session's figures; complete once finished.
  const AutoplayResult& result() const { return _result; }
  AutoPlayer* player() const { return _player.get(); }

 private:
  void Fail(std::string message);
  void CollectResult(const Gamedatamanager& gm);

  AutoplayConfig _config;
  Phase _phase = Phase::SelectMode;
  std::string _error;
  AutoplayResult _result;
  int _waitFrames = 0;
  bool _sceneSeen = false;
  double _startTime = 0.0;
  engine::Ref<AutoPlayer> _player;
};

/// The one-line JSON of a finished run: mode, score, kills, shots, hits, accuracy,
/// frames, simSeconds and wallMs, in this order.
std::string AutoplayResultJson(const AutoplayResult& result, double wallMs);

}  // namespace aimwell
