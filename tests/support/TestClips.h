#pragma once
// Sound clips for the audio tests.

#include <cstddef>
#include <memory>

#include "engine/audio/Audio.h"

namespace testsupport {

/// `samples` mono samples of `value` at `rate`.
inline std::shared_ptr<const engine::AudioClip> Constant(float value, std::size_t samples, int rate = 48000) {
  auto c = std::make_shared<engine::AudioClip>();
  c->sampleRate = rate;
  c->samples.assign(samples, value);
  return c;
}

}  // namespace testsupport
