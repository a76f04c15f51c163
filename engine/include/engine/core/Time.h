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
  /// Sets the scaled clock (a replay starts its session at the game time the session
  /// was recorded at, so everything timed on the clock happens as it did).
  static void SetTime(double seconds);
  /// The next frame's scaled clock is `seconds` instead of the clock plus its frame
  /// time (once; the frame time itself is unchanged).
  static void SetTimeOfNextFrame(double seconds);
};

}  // namespace engine
