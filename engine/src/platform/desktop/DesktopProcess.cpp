#include "engine/platform/DesktopProcess.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace engine::desktop {

void PrepareStandardStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The C runtime buffers stderr whole when it is a file or a pipe; each line goes out
  // as it is written, as on Linux (one watching the log sees an error when it happens,
  // and a killed game's last lines are not lost).
  std::setvbuf(stderr, nullptr, _IONBF, 0);
#endif
}

}  // namespace engine::desktop
