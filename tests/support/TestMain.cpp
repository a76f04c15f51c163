#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "support/Child.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Tests capture what they check; the rest of the log stays quiet unless it matters.
  engine::Log::SetMinimumLevel(engine::LogLevel::Warning);
  // As the application does at start-up: the shipped font is found on machines without it.
  engine::Application::SetAssetDir(AIMWELL_SOURCE_DIR "/assets");
  // A rerun for a child role keeps the state folder of the run that started it; its
  // role's body ends the process, so coming back here means the role was never met.
  if (const char* role = testsupport::ChildRole()) {
    if (RUN_ALL_TESTS() != 0) std::cerr << "aimwell tests: the rerun's test failed before its child role" << std::endl;
    std::cerr << "aimwell tests: the rerun for child '" << role << "' never reached it" << std::endl;
    return testsupport::CHILD_ROLE_NOT_REACHED;
  }
  // The games these tests start keep their logs in a folder of this run, never in the
  // developer's own state folder.
  std::string state = (std::filesystem::temp_directory_path() / "aimwell-test-state-XXXXXX").string();
  const bool scratch = mkdtemp(state.data()) != nullptr;
  if (scratch) setenv("XDG_STATE_HOME", state.c_str(), 1);
  const int result = RUN_ALL_TESTS();
  std::error_code ec;
  if (scratch) std::filesystem::remove_all(state, ec);
  return result;
}
