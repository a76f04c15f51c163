#include "engine/platform/DesktopProcess.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace engine::desktop {

#ifdef _WIN32
namespace {
// Whether the process was given a usable standard handle (a file, pipe or console).
bool HasStandardHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}
}  // namespace
#endif

void PrepareStandardStreams() {
#ifdef _WIN32
  // The game is a windowed program: it has no console of its own. Started from a
  // console without its output redirected, it writes to that console; redirected
  // streams (a file, a pipe) keep where they were sent.
  const bool out = HasStandardHandle(STD_OUTPUT_HANDLE);
  const bool err = HasStandardHandle(STD_ERROR_HANDLE);
  if ((!out || !err) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (!out) std::freopen("CONOUT$", "w", stdout);
    if (!err) std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The C runtime buffers stderr whole when it is a file or a pipe; each line goes out
  // as it is written, as on Linux (one watching the log sees an error when it happens,
  // and a killed game's last lines are not lost).
  std::setvbuf(stderr, nullptr, _IONBF, 0);
#endif
}

}  // namespace engine::desktop
