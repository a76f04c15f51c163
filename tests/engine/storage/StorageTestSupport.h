#pragma once
// The storage tests' names for the shared helpers: a temporary folder, whole-file reads
// and writes, and child processes that stand for a second running game or for a game
// that is killed.

#include "support/Process.h"

namespace storagetest {

#ifndef _WIN32
using testsupport::Child;  // forks: the tests that use it run on Linux only
#endif
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

}  // namespace storagetest
