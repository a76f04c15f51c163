#pragma once
// The `aimwell` executable run as a child process, its output captured in a scratch
// folder (see support/Process.h).

#include <string>
#include <vector>

#include "support/Process.h"

namespace testsupport {

/// Starts `aimwell args...`; the environment is this process's with `env` over it.
inline pid_t SpawnAimwell(std::vector<std::string> args, const std::string& scratch,
                          const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), AIMWELL_BINARY);
  return SpawnProgram(std::move(args), scratch, env);
}

/// Runs `aimwell args...` to its end.
inline RunResult RunAimwell(std::vector<std::string> args, const std::string& scratch,
                            const std::vector<std::string>& env = {}) {
  return FinishProgram(SpawnAimwell(std::move(args), scratch, env), scratch);
}

}  // namespace testsupport
