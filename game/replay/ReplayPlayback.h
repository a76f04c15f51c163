#pragma once
// ReplayPlayback: watching a replay in the window. It drives a ReplayDriver from the
// desktop host's frame-time hook (PlanFrame): each picture runs as many recorded game
// frames as the real time since the last one, times the speed (0.25x to 2x), allows,
// all but the last without a picture; while paused, or between two recorded frames at
// a slow speed, the picture's frame runs with the simulation paused, so the screen and
// its buttons work and nothing in the game moves. A bar at the top of the screen
// shows what is played and holds the controls (pause, the speeds, leaving).
//
// The live controls do nothing to a replay: the game's input bindings are cleared for
// it, and the player's components take the recorded input. Leaving goes back to the
// main menu.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/replay/ReplayDriver.h"
#include "game/replay/ReplayFile.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace aimwell {

class ReplayPlayback {
 public:
  static constexpr std::array<float, 4> SPEEDS{0.25f, 0.5f, 1.0f, 2.0f};
  /// Recorded frames run for one picture at most; beyond, the replay falls behind.
  static constexpr int MAX_FRAMES_PER_PICTURE = 32;

  /// Starts watching `replay` (its mode's game scene loads). Replaces one running.
  static void Start(ReplayFileContents replay);
  /// The replay being watched; nullptr when none.
  static ReplayPlayback* Current();
  /// Leaves the replay; back to the main menu.
  static void Leave();
  /// Forgets the replay without loading anything (the game is quitting).
  static void Discard();
  /// The host's frame-time hook: `measured` in, the frame time of the host's frame out.
  static float PlanFrame(float measured);

  void SetSpeed(float speed);
  float speed() const { return _speed; }
  void SetPaused(bool paused);
  bool paused() const { return _paused; }
  const ReplayDriver& driver() const { return _driver; }
  /// The bar's text: what is played, at which speed, and how it ended.
  std::string StatusText() const;

 private:
  explicit ReplayPlayback(ReplayFileContents replay);
  float Plan(float measured);
  void BuildBar();
  void RefreshBar();

  ReplayDriver _driver;
  ReplayInfo _info;
  float _speed = 1.0f;
  bool _paused = false;
  double _owed = 0.0;  // seconds of recorded play the real time has made due
  bool _barBuilt = false;
  engine::Ref<engine::GameObject> _bar;
  engine::Ref<engine::Text> _status;
  engine::Ref<engine::Text> _pauseCaption;
  engine::Ref<engine::GameObject> _panel;  // the bar with its controls
  engine::Ref<engine::Text> _verdict;      // how the replay ended, once it has
};

}  // namespace aimwell
