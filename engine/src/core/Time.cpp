#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

float Time::deltaTime() { return Engine::Current().deltaTime_; }
float Time::time() { return static_cast<float>(Engine::Current().time_); }
double Time::timeAsDouble() { return Engine::Current().time_; }
float Time::unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime_; }
float Time::realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtime_); }
long long Time::frameCount() { return Engine::Current().frameCount_; }
float Time::timeScale() { return Engine::Current().timeScale_; }
void Time::SetTimeScale(float scale) { Engine::Current().timeScale_ = scale < 0.0f ? 0.0f : scale; }

}  // namespace engine
