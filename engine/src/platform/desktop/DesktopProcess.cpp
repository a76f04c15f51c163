#include "engine/platform/DesktopProcess.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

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
  // console it joins that one, so the console's Ctrl+C and closing reach it (see
  // StopRequests); a stream the console started it without (not redirected) writes
  // there, and redirected ones (a file, a pipe) keep where they were sent.
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  const bool hasOut = HasStandardHandle(STD_OUTPUT_HANDLE);
  const bool hasErr = HasStandardHandle(STD_ERROR_HANDLE);
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    if (hasOut) SetStdHandle(STD_OUTPUT_HANDLE, out);
    if (hasErr) SetStdHandle(STD_ERROR_HANDLE, err);
    if (!hasOut) std::freopen("CONOUT$", "w", stdout);
    if (!hasErr) std::freopen("CONOUT$", "w", stderr);
  }
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The C runtime buffers stderr whole when it is a file or a pipe; each line goes out
  // as it is written, as on Linux (one watching the log sees an error when it happens,
  // and a killed game's last lines are not lost).
  std::setvbuf(stderr, nullptr, _IONBF, 0);
#endif
}

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
#ifdef _WIN32
  // The C runtime's argv is in the ANSI code page: a name outside it (a folder in
  // another script) arrives as '?'. The process's own command line is UTF-16.
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) {
      const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      std::string arg(length > 0 ? static_cast<std::size_t>(length - 1) : 0, '\0');
      if (length > 1) WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, arg.data(), length, nullptr, nullptr);
      args.push_back(std::move(arg));
    }
    LocalFree(wide);
    return args;
  }
#endif
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

}  // namespace engine::desktop
