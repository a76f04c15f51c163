#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests capture what they check; the rest of the log stays quiet unless it matters.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  // As the application does at start-up: the shipped font is found on machines without it.
  engine::Application::SetAssetDir(AIMWELL_SOURCE_DIR "/assets");
  return RUN_ALL_TESTS();
}
