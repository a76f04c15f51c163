#pragma once
// The storage tests' names for the shared helpers: a temporary folder, whole-file reads
// and writes, and child processes that stand for a second running game or for a game
// that is killed.

#include "support/Child.h"
#include "support/Process.h"

namespace storagetest {

using testsupport::Child;
using testsupport::GenericPath;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::TempDir;
using testsupport::WriteFile;

}  // namespace storagetest
