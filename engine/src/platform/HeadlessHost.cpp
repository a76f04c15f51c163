#include "engine/platform/HeadlessHost.h"

namespace engine {

HeadlessHost::HeadlessHost(Engine& engine, float frameTime) : engine_(engine), frameTime_(frameTime) {}

void HeadlessHost::Step(int frames) {
  for (int i = 0; i < frames && !engine_.quitRequested(); ++i) engine_.Frame(frameTime_);
}

void HeadlessHost::StepSeconds(float seconds) {
  double stepped = 0.0;
  while (stepped + 1e-9 < static_cast<double>(seconds) && !engine_.quitRequested()) {
    engine_.Frame(frameTime_);
    stepped += static_cast<double>(frameTime_);
  }
}

}  // namespace engine
