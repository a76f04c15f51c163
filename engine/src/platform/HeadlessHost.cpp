/*
 * Drives an engine with a fixed frame time until a frame count, a duration or a quit request ends
 * it.
 */
#include "engine/platform/HeadlessHost.h"

namespace engine {

HeadlessHost::HeadlessHost(Engine& engine, float frameTime) : _engine(engine), _frameTime(frameTime) {}

void HeadlessHost::Step(int frames) {
  for (int i = 0; i < frames && !_engine.quitRequested(); ++i) _engine.Frame(_frameTime);
}

void HeadlessHost::StepSeconds(float seconds) {
  double stepped = 0.0;
  // Only whole frames run: 0.25 s at 0.1 s steps three.
  while (stepped + 1e-9 < static_cast<double>(seconds) && !_engine.quitRequested()) {
    _engine.Frame(_frameTime);
    stepped += static_cast<double>(_frameTime);
  }
}

}  // namespace engine
