#include "engine/platform/DesktopProcess.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Utf8Path.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#endif

namespace engine::desktop {

namespace fs = std::filesystem;

void PrepareStandardStreams() {
#ifdef _WIN32
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
}

std::string ExecutableDir() {
#ifdef _WIN32
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return "";
    if (n < buffer.size()) {
      buffer.resize(n);
      break;
    }
    buffer.resize(buffer.size() * 2);  // the name was cut short
  }
  const fs::path exe(buffer);
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return "";
#endif
  return PathToUtf8(exe.parent_path());
}

std::string AssetDirBesideExecutable(const std::string& fallback) {
  const std::string dir = ExecutableDir();
  if (dir.empty()) return fallback;
  const fs::path beside = PathFromUtf8(dir) / "assets";
  std::error_code ec;
  return fs::is_directory(beside, ec) ? PathToUtf8(beside) : fallback;
}

}  // namespace engine::desktop
