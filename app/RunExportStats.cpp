#include <cstdio>

#include "app/Runs.h"

namespace aimwell::app {

int RunExportStats(const Options&) {
  std::fprintf(stderr, "aimwell: not available yet\n");
  return 1;
}

}  // namespace aimwell::app
