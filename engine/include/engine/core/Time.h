#pragma once
// Game time of the running engine. deltaTime is the scaled duration of the last
// frame, time the scaled clock since start-up; both stand still at time scale 0.
// realtimeSinceStartup and unscaledDeltaTime are unscaled.

namespace engine {

class Time {
 public:
  static float deltaTime();
  static float time();
  static double timeAsDouble();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static long long frameCount();
  static float timeScale();
  /// Negative values are treated as 0.
  static void SetTimeScale(float scale);
};

}  // namespace engine
