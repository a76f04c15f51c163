#pragma once
// A running engine with a headless host at 60 frames per second: the tests step the
// real frame loop.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Tags.h"
#include "engine/core/Time.h"
#include "engine/platform/HeadlessHost.h"

namespace testsupport {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : host(engine, 1.0f / 60.0f) { engine::Random::Seed(12345); }

  engine::Engine engine;
  engine::HeadlessHost host;
};

}  // namespace testsupport
