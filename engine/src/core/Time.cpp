/*
 * Reads and sets the clock values of the current Engine and keeps none of its own.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current()._deltaTime; }
// A float loses fine steps as the time grows; timeAsDouble keeps them.
float Time::time() { return static_cast<float>(Engine::Current()._time); }
double Time::timeAsDouble() { return Engine::Current()._time; }
float Time::unscaledDeltaTime() { return Engine::Current()._unscaledDeltaTime; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current()._realtime); }
long long Time::frameCount() { return Engine::Current()._frameCount; }
float Time::timeScale() { return Engine::Current()._timeScale; }
// Negative scales are stored as 0.
void Time::SetTimeScale(float scale) { Engine::Current()._timeScale = scale < 0.0f ? 0.0f : scale; }
void Time::SetTime(double seconds) { Engine::Current()._time = seconds; }
void Time::SetTimeOfNextFrame(double seconds) {
  Engine& engine = Engine::Current();
  // The flag marks the request, so 0 is a usable time. The current time is unchanged here.
  engine._nextFrameTime = seconds;
  engine._hasNextFrameTime = true;
}

}  // namespace engine
