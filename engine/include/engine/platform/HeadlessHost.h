#pragma once
// The headless host: runs the engine's frame with a fixed frame time, no window,
// the null renderer and scripted input (feed InputSystem directly). Tests and the
// `--headless` runs use it to step the real engine.

#include "engine/core/Engine.h"

namespace engine {

class HeadlessHost {
 public:
  explicit HeadlessHost(Engine& engine, float frameTime = 1.0f / 60.0f);

  float frameTime() const { return _frameTime; }
  void SetFrameTime(float seconds) { _frameTime = seconds; }

  /// Runs `frames` frames (stops early when the engine is asked to quit).
  void Step(int frames = 1);
  /// Runs frames until at least `seconds` of real time have been stepped.
  void StepSeconds(float seconds);
  /// Runs frames until `done()` holds or `maxFrames` have run; returns whether it held.
  template <typename Pred>
  bool StepUntil(Pred done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step(1);
    }
    return done();
  }

 private:
  Engine& _engine;
  float _frameTime;
};

}  // namespace engine
