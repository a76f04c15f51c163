#include <gtest/gtest.h>

#include "engine/core/Log.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests capture what they check; the rest of the log stays quiet unless it matters.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  return RUN_ALL_TESTS();
}
